#include "update/task_finished.h"

#include <atomic>
#include <string>

#include "platform/win32.h"
#include "net/download_file.h"
#include "net/worker_stop.h"
#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "update/installer_process.h"
#include "update/installer_signature.h"
#include "update/launcher_tasks.h"
#include "update/own_install.h"
#include "update/task_kind.h"
#include "update/update_checks.h"
#include "update/update_records.h"

namespace {

// The version text goes in as a value, never as a format: it comes from the network.
std::wstring UpgradePromptText(const std::wstring& version,
                               const wchar_t* prompt = kUpgradePrompt) {
    std::wstring text = prompt;
    const size_t at = text.find(L"%s");
    text.replace(at, 2, version);
    return text;
}

// The login window showed the download's progress instead of its page; when the upgrade
// cannot go on, the player gets the page back (the offer stays for the next start, since
// nothing was recorded).
void ShowLoginAgain(ILauncherTaskHost& app) { app.PostUpgradeEnded(); }

// The last percentage handed to the login window: one message per change, not per block.
std::atomic<int> g_shownPercent{-1};
// The notice of an install the launcher cannot replace is shown once a run.
std::atomic<bool> g_managedNoticeShown{false};

void OnVersionFile(ILauncherTaskHost& app, const DownloadTask& task) {
    // Nothing in the file is believed before its signature, serial and expiry pass.
    VersionFileFacts facts;
    if (!AcceptVersionFile(task, facts)) return;
    // A version handed over before that did not take is offered again, a few times.
    const std::wstring last = LastUpgradeForOffer();
    app.SetLatestVersion(facts.currentVersion);
    if (!OfferFromVersionFile(facts, last)) return;
    HWND login = app.NoticeOwner();
    // Blocks this worker until the user has read it; the other worker goes on serving.
    // Stopping the pool does not wait for the answer (see CTaskPool::StopAll): once the pool
    // is stopped the application may be gone, so nothing of it is touched afterwards.
    CStopFlag* stop = CurrentWorkerStopFlag();
    if (stop && stop->IsSet()) return;
    // A per-user installer cannot replace a system-wide or read-only install (it would install
    // a second copy elsewhere, or fail once the launcher has quit): nothing is downloaded, and
    // the player is told to update the way the launcher was installed.
    if (!CanReplaceProgramAt(OwnProgramPath())) {
        if (!g_managedNoticeShown.exchange(true))
            MessageBoxW(login,
                        UpgradePromptText(app.LatestVersion(), kManagedUpgradePrompt).c_str(),
                        kUpgradeCaption, MB_OK);
        return;
    }
    MessageBoxW(login, UpgradePromptText(app.LatestVersion()).c_str(), kUpgradeCaption, MB_OK);
    if (stop && stop->IsSet()) return;
    // The page gives way to the download's progress, which the player can cancel.
    g_shownPercent = 0;
    app.PostUpgradeProgress(0);
    if (!StartUpgraderDownload(app)) ShowLoginAgain(app);
}

void OnUpgrader(ILauncherTaskHost& app, const DownloadTask& task) {
    // A cancel that came while the last block arrived still holds.
    if (app.UpgradeCancel()->load()) {
        DeleteDownloadedFile(task.targetPath);
        ShowLoginAgain(app);
        return;
    }
    // Nothing downloaded is run unless it is the installer the signed version file names and
    // carries the publisher's signature.
    if (!AcceptInstallerDownload(task)) {
        ShowLoginAgain(app);
        return;
    }
    if (!VerifyInstallerSignature(task.url, task.targetPath)) {
        DeleteDownloadedFile(task.targetPath);
        RecordUpdateRefusal(UpdateRefusal::InstallerSignature);
        ShowLoginAgain(app);
        return;
    }
    if (!StartInstaller(task.targetPath, OwnProgramPath())) {
        ShowLoginAgain(app);
        return;
    }
    // Recorded only once the installer runs, so a failed attempt is offered again next time.
    RecordUpgradeHandedOver(app.LatestVersion());
    app.PostQuit();
}

}  // namespace

void OnTaskEvent(std::uintptr_t userData, int kind, int event, int result, std::uintptr_t extra) {
    if (event == static_cast<int>(TaskEvent::Progress) &&
        kind == static_cast<int>(TaskKind::Upgrader) && userData != 0) {
        const int percent = static_cast<int>(extra);
        if (g_shownPercent.exchange(percent) != percent)
            reinterpret_cast<ILauncherTaskHost*>(userData)->PostUpgradeProgress(percent);
        return;
    }
    if (event != static_cast<int>(TaskEvent::Finished) || userData == 0 || extra == 0) return;
    OnTaskFinished(result, *reinterpret_cast<ILauncherTaskHost*>(userData), kind,
                   *reinterpret_cast<DownloadTask*>(extra));
}

void OnTaskFinished(int result, ILauncherTaskHost& app, int kind, DownloadTask& task) {
    const bool ok = result == static_cast<int>(HttpResult::Ok);
    switch (static_cast<TaskKind>(kind)) {
        case TaskKind::VersionFile:
            if (ok)
                OnVersionFile(app, task);
            else
                NoteFailedUpdateDownload(kind, task);
            break;
        case TaskKind::Upgrader:
            if (ok) {
                OnUpgrader(app, task);
            } else {
                NoteFailedUpdateDownload(kind, task);
                ShowLoginAgain(app);
            }
            break;
        case TaskKind::InstallReport:
        case TaskKind::UninstallReport:
            // A report is sent by its request; the answer saved for it is of no use after.
            DeleteDownloadedFile(task.targetPath);
            // The installer's and uninstaller's success runs end here, whatever the result.
            app.PostQuit();
            break;
        case TaskKind::ActiveReport:
            DeleteDownloadedFile(task.targetPath);
            break;
        default:
            break;
    }
}
