#include "update/launcher_tasks.h"

#include <atomic>

#include "net/download_task.h"
#include "net/task_pool.h"
#include "settings/data_dir.h"
#include "update/expected_installer.h"
#include "update/signed_version_file.h"
#include "update/task_finished.h"

namespace {

// Set once the version file has been queued in this run.
std::atomic<bool> g_bVersionCheckQueued{false};

// Every launcher task: one attempt, a GET, reported through OnTaskEvent, its file removed
// when the request fails.
bool QueueTask(ILauncherTaskHost& host, const std::wstring& url, const std::wstring& target,
               bool nameFromUrl, TaskKind kind, std::uint64_t maxBytes = 0,
               std::shared_ptr<std::atomic<bool>> cancel = {}) {
    CTaskPool* pool = host.TaskPool();
    if (pool == nullptr) return false;
    DownloadTask task;
    task.url = url;
    task.targetPath = target;
    task.nameFromUrl = nameFromUrl;
    task.kind = static_cast<int>(kind);
    task.retries = 0;
    task.callback = &OnTaskEvent;
    task.userData = reinterpret_cast<std::uintptr_t>(&host);
    task.uniqueName = false;
    task.deleteOnFailure = true;
    task.maxBytes = maxBytes;
    task.cancel = std::move(cancel);
    if (pool->AddTask(task) != 1) return false;
    // Queued first: when no worker can start now, the task waits for the next builder's
    // Start, and the caller learns that it is not running yet.
    return pool->IsStarted() || pool->Start();
}

}  // namespace

void StartVersionCheck(ILauncherTaskHost& host) {
    if (g_bVersionCheckQueued.exchange(true)) return;
    QueueTask(host, host.VersionCheckUrl(), GetUpgradeDir(), true, TaskKind::VersionFile,
              kVersionFileMaxBytes);
}

bool StartUpgraderDownload(ILauncherTaskHost& host) {
    // Saved under the upgrader's own file name, whatever the server calls it; no longer than
    // the accepted version file says.
    const ExpectedInstaller expected = GetExpectedInstaller();
    // The player may cancel it from the login window's progress text.
    host.UpgradeCancel()->store(false);
    return QueueTask(host, host.VersionDownloadUrl(), GetUpgraderPath(), false, TaskKind::Upgrader,
                     expected.hasSize ? expected.size : 0, host.UpgradeCancel());
}

bool QueueTempDownload(ILauncherTaskHost& host, std::wstring url, TaskKind kind,
                       std::wstring name) {
    return QueueTask(host, url, GetTempDir() + name, name.empty(), kind);
}

void ResetVersionCheckForTesting() { g_bVersionCheckQueued = false; }
