// The whole upgrade against the demo platform on 127.0.0.1: version file, notice, the
// installer's download, its signature, its silent start, the record and the quit; and the
// installers that must never run.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "demo_server.h"
#include "net/download_task.h"
#include "net/perform_request.h"
#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/update/update_test_module.h"
#include "update/installer_signature.h"
#include "update/launcher_tasks.h"
#include "update/task_finished.h"
#include "update/task_kind.h"
#include "update_test_environment.h"

namespace {

class UpgradeFlowTest : public CUpdateTestModule {
protected:
    void SetUp() override {
        std::string why;
        if (!DemoServerReady(why)) GTEST_SKIP() << why;
        CUpdateTestModule::SetUp();
        WriteIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
        WriteIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath());
        // No serial seen yet: the demo platform's version file carries one above it.
        WriteIniString(L"version", L"serial", L"", GetLastUpgradeIniPath());
        WriteTextFile(InstallerLogPath(), "");
        global.SettingsForTesting().m_strVersionCheckUrl = DemoUrl("/quarne/zem/official/app.ini");
        global.SettingsForTesting().m_strVersionDownloadUrl =
            DemoUrl("/quarne/zem/official/quarnezem.exe");
    }
    std::wstring Recorded() {
        return GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
    }
};

TEST_F(UpgradeFlowTest, SignedInstallerIsStartedSilentlyRecordedAndTheLauncherQuits) {
    ShowWindow(LoginWindow(), SW_SHOWNA);
    const HWND login = LoginWindow();
    TestAnswerNextMessageBox(IDOK);
    StartVersionCheck(global);
    // The installer's start ends with the quit message, which closes the login window.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 30000));
    EXPECT_EQ(std::wstring(L"检测到最新版本[3.0.0.1]，确认更新！"), TestLastMessageBox().text);
    EXPECT_EQ(std::wstring(L"升级提醒"), TestLastMessageBox().caption);
    EXPECT_EQ(L"3.0.0.1", Recorded());
    // The installer runs on its own; it records the one argument it was given.
    EXPECT_TRUE(PumpUntil([] { return !ReadTextFile(InstallerLogPath()).empty(); }, 15000));
    EXPECT_EQ("/S\n", ReadTextFile(InstallerLogPath()));
    // Both downloads stay in the upgrade folder until the next check.
    EXPECT_TRUE(FileExists(GetUpgraderPath()));
    EXPECT_TRUE(FileExists(GetUpgradeDir() + L"app.ini"));
}

TEST_F(UpgradeFlowTest, AFailedUpgradeGivesTheLoginWindowBackAndKeepsTheOffer) {
    std::vector<RefusedInstaller> failing = RefusedInstallers();
    failing.push_back({"not on the server (404)", DemoUrl("/quarne/zem/official/missing.exe")});
    for (const RefusedInstaller& c : failing) {
        SCOPED_TRACE(c.why);
        ResetVersionCheckForTesting();
        global.SettingsForTesting().m_strVersionDownloadUrl = c.url;
        // Hidden already, as the notice leaves it: only its coming back is looked for.
        ShowWindow(LoginWindow(), SW_HIDE);
        TestPump(20);
        TestAnswerNextMessageBox(IDOK);
        StartVersionCheck(global);
        // The notice was answered, the upgrade failed, and the login window is back with its
        // page (it is shown only once the notice has been answered).
        EXPECT_TRUE(PumpUntil(
            [&] { return IsWindowVisible(LoginWindow()) && !global.FormLogin().m_bUpgrading; },
            20000));
        EXPECT_FALSE(FileExists(GetUpgraderPath()));
        TestPump(300);
        EXPECT_TRUE(IsWindowVisible(LoginWindow()));
        EXPECT_EQ(std::wstring(L"检测到最新版本[3.0.0.1]，确认更新！"), TestLastMessageBox().text);
        EXPECT_EQ(L"", Recorded());  // offered again on the next start
        EXPECT_EQ("", ReadTextFile(InstallerLogPath()));
        global.SetLatestVersion(L"");
    }
}

TEST_F(UpgradeFlowTest, VersionCheckRunsOncePerRun) {
    // Offered but out of this client's hands: the recorded version is the one on offer, and
    // it was handed to the installer as often as it ever is.
    WriteIniString(L"version", L"lastUpgradeVer", L"3.0.0.1", GetLastUpgradeIniPath());
    WriteIniString(L"version", L"lastUpgradeTries", L"3", GetLastUpgradeIniPath());
    // The application object belongs to the pool's workers while they run: the test reads it
    // only after StopAll has joined them. Until then it watches the downloaded file.
    const std::wstring versionFile = GetUpgradeDir() + L"app.ini";
    StartVersionCheck(global);
    ASSERT_TRUE(PumpUntil(
        [&] { return ReadTextFile(versionFile).find("currentversion") != std::string::npos; },
        15000));
    TestPump(500);
    ASSERT_NE(global.TaskPool(), nullptr);
    global.TaskPool()->StopAll();
    EXPECT_EQ(L"3.0.0.1", global.LatestVersion());

    // A second check in the same run downloads nothing and changes nothing.
    global.SetLatestVersion(L"");
    std::filesystem::remove(std::filesystem::path(versionFile));
    StartVersionCheck(global);
    TestPump(500);
    EXPECT_FALSE(FileExists(versionFile));
    if (global.TaskPool() != nullptr) global.TaskPool()->StopAll();
    EXPECT_EQ(L"", global.LatestVersion());
    EXPECT_TRUE(IsWindow(LoginWindow()));
}

TEST_F(UpgradeFlowTest, InstallersWithoutThePublishersSignatureAreDeletedAndNeverRun) {
    for (const RefusedInstaller& refused : RefusedInstallers()) {
        SCOPED_TRACE(refused.why);
        // Downloaded as the upgrader task downloads it, then finished as the pool finishes it.
        DownloadTask task;
        task.url = refused.url;
        task.targetPath = GetUpgraderPath();
        task.kind = static_cast<int>(TaskKind::Upgrader);
        CStopFlag stop;
        ASSERT_EQ(HttpResult::Ok, PerformRequest(task, stop));
        ASSERT_TRUE(FileExists(GetUpgraderPath()));
        global.SetLatestVersion(L"3.0.0.1");
        ASSERT_TRUE(RunOnWorker([&] { OnTaskFinished(0, global, task.kind, task); }, 20000));
        EXPECT_FALSE(FileExists(GetUpgraderPath()));
        EXPECT_EQ(L"", Recorded());
        TestPump(300);
        EXPECT_TRUE(IsWindow(LoginWindow()));
        EXPECT_EQ("", ReadTextFile(InstallerLogPath()));
    }
}

#ifdef ZEM_TIMESTAMPED_INSTALLER
// A release signs with an RFC 3161 time stamp (made here by the demo platform's authority), so
// that its signature outlives the certificate; the check accepts such an installer as it
// does the plain signature.
TEST_F(UpgradeFlowTest, ATimeStampedSignatureIsAccepted) {
    const std::wstring copy = GetUpgradeDir() + L"timestamped.exe";
    ASSERT_TRUE(CopyFileW(ZEM_TIMESTAMPED_INSTALLER, copy.c_str(), FALSE));
    // The time stamp carries its authority's certificate.
    EXPECT_NE(std::string::npos, ReadTextFile(copy).find("Zemrath Demo Time Stamps"));
    EXPECT_TRUE(
        VerifyInstallerSignature(L"http://127.0.0.1/quarne/zem/official/quarnezem.exe", copy));
    DeleteFileW(copy.c_str());
}
#endif

}  // namespace
