// The completion handler per task kind, run on a worker thread as the pool runs it, with the
// login window's message loop on the test thread.
#include <gtest/gtest.h>

#include "forms/form_login.h"
#include "forms/messages.h"
#include "net/download_task.h"
#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "tests/unit/platform/test_desktop.h"
#include "update/task_finished.h"
#include "update/task_kind.h"
#include "update/update_records.h"
#include "update_test_module.h"

namespace {

// The handler and the task events take the result as a plain int, hence the cast.
constexpr int kOk = static_cast<int>(HttpResult::Ok);
// Nothing listens there: a download queued by a completion fails at once.
constexpr const wchar_t* kNowhere = L"http://127.0.0.1:9/quarnezem.exe";

class TaskFinishedTest : public CUpdateTestModule {
protected:
    void SetUp() override {
        CUpdateTestModule::SetUp();
        global.SettingsForTesting().m_strVersionDownloadUrl = kNowhere;
        WriteIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
        // Visible, so that hiding it shows.
        ShowWindow(LoginWindow(), SW_SHOWNA);
        TestPump(20);
    }
    // A finished version-file task whose download holds text.
    DownloadTask VersionFileTask(const std::string& text) {
        DownloadTask task;
        task.url = L"http://127.0.0.1:9/app.ini";
        task.targetPath = GetUpgradeDir() + L"app.ini";
        task.kind = static_cast<int>(TaskKind::VersionFile);
        WriteTextFile(task.targetPath, text);
        return task;
    }
    void Finish(int result, TaskKind kind, DownloadTask& task, int milliseconds = 10000) {
        ASSERT_TRUE(RunOnWorker(
            [&] { OnTaskFinished(result, global, static_cast<int>(kind), task); }, milliseconds));
    }
};

TEST_F(TaskFinishedTest, UnsignedVersionFileIsDeletedRecordedAndNeverAnnounced) {
    // Newer and in range, but nothing signs it (nothing listens at its address + ".sig").
    DownloadTask task = VersionFileTask(
        "[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=2990-3005\r\n"
        "serial=1\r\nexpires=2099-01-01T00:00:00Z\r\n");
    WriteIniString(L"Error", L"UpdateRejected", L"", L"");
    // An unanswered notice would keep the worker waiting: ending in time means none was shown.
    Finish(kOk, TaskKind::VersionFile, task, 5000);
    EXPECT_FALSE(FileExists(task.targetPath));
    EXPECT_EQ(L"", global.LatestVersion());
    EXPECT_EQ(L"version-file-signature", GetIniString(L"Error", L"UpdateRejected", L"", L""));
    TestPump(20);
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
}

TEST_F(TaskFinishedTest, VersionFileOverItsCapIsRecordedWhenItsDownloadFails) {
    for (bool overCap : {false, true}) {
        SCOPED_TRACE(overCap);
        WriteIniString(L"Error", L"UpdateRejected", L"", L"");
        DownloadTask task;
        task.kind = static_cast<int>(TaskKind::VersionFile);
        task.overCap = overCap;
        Finish(static_cast<int>(HttpResult::StatusFailed), TaskKind::VersionFile, task, 3000);
        EXPECT_EQ(overCap ? L"version-file-too-large" : L"",
                  GetIniString(L"Error", L"UpdateRejected", L"", L""));
    }
}

TEST_F(TaskFinishedTest, NoOfferMeansNoNoticeAndTheWindowStays) {
    struct Case {
        const char* name;
        const char* file;
        const wchar_t* recorded;
    };
    const Case cases[] = {
        {"same version", "[version]\r\ncurrentversion=3.0.0.0\r\n", L""},
        {"already recorded", "[version]\r\ncurrentversion=3.0.0.1\r\n", L"3.0.0.1"},
        {"out of range", "[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=2990-2999\r\n", L""},
        {"not an ini file",
         "\x7f"
         "ELF\x01\x02 garbage\r\n==\r\n[[",
         L""},
        {"no version key", "[version]\r\nupgraderange=3000\r\n", L""},
        {"empty file", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIniString(L"version", L"lastUpgradeVer", c.recorded, GetLastUpgradeIniPath());
        DownloadTask task = VersionFileTask(c.file);
        // An unanswered notice would keep the worker waiting: ending in time means none was
        // shown, and the window stays as it was.
        Finish(kOk, TaskKind::VersionFile, task, 3000);
        TestPump(20);
        EXPECT_TRUE(IsWindowVisible(LoginWindow()));
    }
    EXPECT_EQ(L"", global.LatestVersion());  // the last case had none
}

TEST_F(TaskFinishedTest, FailedVersionFileIsNotRead) {
    DownloadTask task = VersionFileTask("[version]\r\ncurrentversion=3.0.0.1\r\n");
    global.SetLatestVersion(L"before");
    Finish(static_cast<int>(HttpResult::StatusFailed), TaskKind::VersionFile, task, 3000);
    EXPECT_EQ(L"before", global.LatestVersion());
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
}

TEST_F(TaskFinishedTest, UnsignedInstallerIsDeletedNotStartedNotRecorded) {
    DownloadTask task;
    task.url = kNowhere;
    task.targetPath = GetUpgraderPath();
    task.kind = static_cast<int>(TaskKind::Upgrader);
    WriteTextFile(task.targetPath, "#!/bin/sh\necho not signed\n");
    global.SetLatestVersion(L"3.0.0.1");
    ShowWindow(LoginWindow(), SW_HIDE);  // as the upgrade notice left it
    Finish(kOk, TaskKind::Upgrader, task);
    EXPECT_FALSE(FileExists(GetUpgraderPath()));
    EXPECT_EQ(L"", GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(LoginWindow()); }));
}

TEST_F(TaskFinishedTest, AFailedInstallerDownloadBringsTheLoginWindowBack) {
    for (HttpResult result :
         {HttpResult::StatusFailed, HttpResult::ConnectFailed, HttpResult::WriteFailed}) {
        SCOPED_TRACE(static_cast<int>(result));
        ShowWindow(LoginWindow(), SW_HIDE);
        TestPump(20);
        DownloadTask task;
        task.url = kNowhere;
        task.targetPath = GetUpgraderPath();
        task.kind = static_cast<int>(TaskKind::Upgrader);
        Finish(static_cast<int>(result), TaskKind::Upgrader, task);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(LoginWindow()); }));
    }
}

// While the installer downloads, the login window shows its progress where the page was, one
// update per new percentage; when the download fails the page comes back, with the failure's
// text beside it.
TEST_F(TaskFinishedTest, TheInstallersProgressShowsInTheLoginWindowUntilTheDownloadEnds) {
    CFormLogin& login = global.FormLogin();
    const auto global_ = reinterpret_cast<std::uintptr_t>(static_cast<ILauncherTaskHost*>(&global));
    const int upgrader = static_cast<int>(TaskKind::Upgrader);
    ASSERT_TRUE(RunOnWorker([&] {
        for (int percent : {0, 42, 42, 42})
            OnTaskEvent(global_, upgrader, static_cast<int>(TaskEvent::Progress), 0,
                        static_cast<std::uintptr_t>(percent));
    }));
    EXPECT_TRUE(PumpUntil([&] { return login.m_lblStatus.GetText() == UpgradeProgressText(42); }));
    EXPECT_EQ(std::wstring(L"更新下载中 42%，点击取消"), login.m_lblStatus.GetText());
    EXPECT_TRUE(login.m_bUpgrading);
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
    // Other tasks' progress is not the installer's.
    ASSERT_TRUE(RunOnWorker([&] {
        OnTaskEvent(global_, static_cast<int>(TaskKind::VersionFile),
                    static_cast<int>(TaskEvent::Progress), 0, 7);
    }));
    TestPump(50);
    EXPECT_EQ(UpgradeProgressText(42), login.m_lblStatus.GetText());

    DownloadTask task;
    task.url = kNowhere;
    task.targetPath = GetUpgraderPath();
    task.kind = upgrader;
    Finish(static_cast<int>(HttpResult::ReadFailed), TaskKind::Upgrader, task);
    EXPECT_TRUE(PumpUntil([&] { return !login.m_bUpgrading; }));
    EXPECT_EQ(kUpgradeFailedText, login.m_lblStatus.GetText());
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
}

// A cancel that came while the last block arrived still holds: the complete download is
// deleted and never started.
TEST_F(TaskFinishedTest, ACancelledInstallerIsDeletedEvenWhenItsDownloadCompleted) {
    DownloadTask task;
    task.url = kNowhere;
    task.targetPath = GetUpgraderPath();
    task.kind = static_cast<int>(TaskKind::Upgrader);
    WriteTextFile(task.targetPath, "#!/bin/sh\nexit 0\n");
    global.SetLatestVersion(L"3.0.0.1");
    global.UpgradeCancel()->store(true);
    Finish(kOk, TaskKind::Upgrader, task);
    EXPECT_FALSE(FileExists(GetUpgraderPath()));
    EXPECT_EQ(L"", GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(LoginWindow()); }));
    global.UpgradeCancel()->store(false);
}

TEST_F(TaskFinishedTest, InstallAndUninstallReportsQuitWhateverTheirResult) {
    const int results[] = {kOk, static_cast<int>(HttpResult::ConnectFailed),
                           static_cast<int>(HttpResult::StatusFailed),
                           static_cast<int>(HttpResult::WriteFailed)};
    for (TaskKind kind : {TaskKind::InstallReport, TaskKind::UninstallReport}) {
        for (int result : results) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " result " << result);
            if (!IsWindow(LoginWindow())) {
                ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
            }
            const HWND login = LoginWindow();
            DownloadTask task;
            task.kind = static_cast<int>(kind);
            Finish(result, kind, task);
            // The quit message closes the login window, which ends the loop.
            EXPECT_TRUE(PumpUntil([&] { return !IsWindow(login); }));
        }
    }
}

TEST_F(TaskFinishedTest, ActivationReportAndUnknownKindsChangeNothing) {
    // Plain ints, so that values without a handler, a negative one among them, can be passed too.
    for (int kind : {static_cast<int>(TaskKind::ActiveReport), 2, 6, -1}) {
        SCOPED_TRACE(kind);
        DownloadTask task;
        task.kind = kind;
        // Calls the handler directly because Finish takes a TaskKind, and with no window change to
        // wait for, the loop afterwards runs for a fixed time.
        ASSERT_TRUE(RunOnWorker([&] { OnTaskFinished(kOk, global, kind, task); }));
        TestPump(50);
        EXPECT_TRUE(IsWindow(LoginWindow()));
    }
}

TEST_F(TaskFinishedTest, OnlyTheFinishedEventReachesTheHandler) {
    DownloadTask task;
    task.kind = static_cast<int>(TaskKind::InstallReport);
    const auto app = reinterpret_cast<std::uintptr_t>(static_cast<ILauncherTaskHost*>(&global));
    const auto extra = reinterpret_cast<std::uintptr_t>(&task);
    OnTaskEvent(app, task.kind, static_cast<int>(TaskEvent::Started), 0, 0);
    OnTaskEvent(app, task.kind, static_cast<int>(TaskEvent::Progress), 0, 50);
    TestPump(50);
    EXPECT_TRUE(IsWindow(LoginWindow()));
    OnTaskEvent(app, task.kind, static_cast<int>(TaskEvent::Finished), kOk, extra);
    EXPECT_EQ(0, PumpUntilQuit());
}

// Each hand-over to the installer is counted per version: while the running launcher stays
// below it, the version is offered again until it was handed over three times.
TEST_F(TaskFinishedTest, HandOversAreCountedPerVersion) {
    WriteIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath());
    const wchar_t* const expected[] = {L"", L"", L"3.0.0.1"};
    for (const wchar_t* holding : expected) {
        RecordUpgradeHandedOver(L"3.0.0.1");
        EXPECT_EQ(L"3.0.0.1",
                  GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
        EXPECT_EQ(std::wstring(holding), LastUpgradeForOffer());
    }
    // Another version starts its own count.
    RecordUpgradeHandedOver(L"3.0.0.2");
    EXPECT_EQ(L"1", GetIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath()));
    EXPECT_EQ(L"", LastUpgradeForOffer());
    // A record from before the count: one hand-over.
    WriteIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath());
    RecordUpgradeHandedOver(L"3.0.0.2");
    EXPECT_EQ(L"2", GetIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath()));
}

}  // namespace
