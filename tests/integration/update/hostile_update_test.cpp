// The update chain against a hostile server on 127.0.0.1 (the demo platform's /hostile/
// answers): every spoilt version file, signature or installer is refused without running
// anything, without leaving anything large on disk, with its record in the settings file's
// error section; and the one unspoilt answer installs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "demo_server.h"
#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/update/update_test_module.h"
#include "update/launcher_tasks.h"
#include "update/own_install.h"
#include "update_test_environment.h"

namespace {

constexpr std::uintmax_t kLargeFile = 1024 * 1024;

struct Attack {
    const char* name;        // the hostile case served under /hostile/<name>/
    const wchar_t* refusal;  // [Error] UpdateRejected afterwards
    bool reachesInstaller;   // the version file passes: the notice is shown, the installer fetched
    bool onLinux = true;
    bool onWindows = true;
};

const Attack kAttacks[] = {
    {"rollback-version", L"version-rollback", false},
    {"old-serial", L"serial-rollback", false},
    {"no-serial", L"version-file-keys", false},
    {"no-expires", L"version-file-keys", false},
    {"repeated-version", L"version-file-keys", false},
    {"second-section", L"version-file-keys", false},
    {"unsigned", L"version-file-signature", false},
    {"wrong-key", L"version-file-signature", false},
    {"signature-of-other-file", L"version-file-signature", false},
    {"expired", L"expired", false},
    {"huge-version-file", L"version-file-too-large", false},
    {"huge-signature", L"version-file-signature", false},
    {"mix-and-match", L"installer-digest", true},
    {"wrong-sha256", L"installer-digest", true},
    {"installer-longer-than-size", L"installer-too-large", true},
    // Only the Linux build fetches a detached signature beside the installer.
    {"huge-installer-signature", L"installer-signature", true, true, false},
    {"no-sha256", L"version-file-keys", false},
    {"installer-shorter-than-size", L"installer-digest", true},
    {"same-serial-other-file", L"serial-reused", false},
    {"expires-in-91-days", L"expiry-too-far", false},
    {"expires-9999", L"expiry-too-far", false},
    // A self-signed certificate that carries the publisher's name (Authenticode: Windows).
    {"same-name-certificate", L"installer-signature", true, false, true},
};

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

std::wstring Recorded(const wchar_t* key) { return GetIniString(L"Error", key, L"", L""); }

// Every file under the folder, with its size, when one is large.
std::string LargeFilesUnder(const std::wstring& folder) {
    std::string large;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError) && entry.file_size(sizeError) >= kLargeFile)
            large += entry.path().string() + " ";
    }
    return large;
}

class HostileUpdateTest : public CUpdateTestModule {
protected:
    void SetUp() override {
        std::string why;
        if (!DemoServerReady(why)) GTEST_SKIP() << why;
        CUpdateTestModule::SetUp();
    }
    // A fresh start against one hostile case: nothing recorded but an earlier serial of 50 on
    // a file none of the cases serves (the hostile files carry 100; "old-serial" carries 5).
    void Prepare(const std::string& name) {
        ResetVersionCheckForTesting();
        WriteIniString(L"Error", L"UpdateRejected", L"", L"");
        WriteIniString(L"Error", L"UpdateChannelStale", L"", L"");
        WriteIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
        WriteIniString(L"version", L"serial", L"50", GetLastUpgradeIniPath());
        WriteIniString(L"version", L"serialFile", std::wstring(64, L'e'), GetLastUpgradeIniPath());
        WriteTextFile(InstallerLogPath(), "");
        std::error_code ignored;
        std::filesystem::remove(GetUpgradeDir() + L"app.ini", ignored);
        std::filesystem::remove(GetUpgraderPath(), ignored);
        global.SetLatestVersion(L"");
        global.SettingsForTesting().m_strVersionCheckUrl = DemoUrl("/hostile/" + name + "/app.ini");
        global.SettingsForTesting().m_strVersionDownloadUrl =
            DemoUrl("/hostile/" + name + "/quarnezem.exe");
        ShowWindow(LoginWindow(), SW_SHOWNA);
        TestPump(20);
    }
};

TEST_F(HostileUpdateTest, NoAttackRunsAnInstallerOrLeavesALargeFile) {
    for (const Attack& attack : kAttacks) {
        if (!(kWindows ? attack.onWindows : attack.onLinux)) continue;
        SCOPED_TRACE(attack.name);
        Prepare(attack.name);
        if (attack.reachesInstaller) TestAnswerNextMessageBox(IDOK);
        StartVersionCheck(global);
        const bool refused =
            PumpUntil([&] { return Recorded(L"UpdateRejected") == attack.refusal; }, 60000);
        const std::wstring recorded = Recorded(L"UpdateRejected");
        ASSERT_TRUE(refused) << "recorded: " << std::string(recorded.begin(), recorded.end());
        TestPump(300);
        EXPECT_EQ("", ReadTextFile(InstallerLogPath()));
        EXPECT_EQ(L"", GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
        EXPECT_FALSE(FileExists(GetUpgraderPath()));
        EXPECT_EQ("", LargeFilesUnder(GetUpgradeDir()));
        EXPECT_EQ("", LargeFilesUnder(GetTempDir()));
        ASSERT_TRUE(IsWindow(LoginWindow()));
        if (!attack.reachesInstaller) {
            // Refused before any notice: the login window was never hidden.
            EXPECT_TRUE(IsWindowVisible(LoginWindow()));
        }
        const bool fileRefused =
            !attack.reachesInstaller && std::string(attack.name) != "rollback-version";
        // A refused version file is deleted; a believed one stays until the next check.
        EXPECT_EQ(!fileRefused, FileExists(GetUpgradeDir() + L"app.ini"));
        // The serial moves only with a believed file, and never back.
        EXPECT_EQ(fileRefused ? L"50" : L"100",
                  GetIniString(L"version", L"serial", L"", GetLastUpgradeIniPath()));
        const bool expired = std::string(attack.name) == "expired";
        EXPECT_EQ(expired, !Recorded(L"UpdateChannelStale").empty());
    }
}

TEST_F(HostileUpdateTest, SignedFileWithMatchingInstallerInstallsAndMovesTheSerial) {
    Prepare("accepted");
    const HWND login = LoginWindow();
    TestAnswerNextMessageBox(IDOK);
    StartVersionCheck(global);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 30000));
    EXPECT_EQ(L"3.0.0.1",
              GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
    EXPECT_EQ(L"100", GetIniString(L"version", L"serial", L"", GetLastUpgradeIniPath()));
    EXPECT_EQ(L"", Recorded(L"UpdateRejected"));
    EXPECT_TRUE(PumpUntil([] { return !ReadTextFile(InstallerLogPath()).empty(); }, 15000));
    EXPECT_EQ("/S\n", ReadTextFile(InstallerLogPath()));
}

// A launcher the per-user installer cannot replace (a system-wide package, a folder the
// player cannot write; here one that does not exist) downloads nothing: the notice tells the
// player to update with the system's package manager instead.
TEST_F(HostileUpdateTest, AnInstallThePlayerCannotWriteIsNeverReplacedByTheDownload) {
    SetOwnProgramPathForTesting(GetTempDir() + L"zem-no-such-folder" +
                                (kWindows ? L"\\Zemrath.exe" : L"/zemrath"));
    Prepare("accepted");
    TestAnswerNextMessageBox(IDOK);
    StartVersionCheck(global);
    const bool told = PumpUntil(
        [] { return TestLastMessageBox().text.find(L"软件包管理器") != std::wstring::npos; },
        30000);
    SetOwnProgramPathForTesting(L"");
    ASSERT_TRUE(told);
    EXPECT_NE(std::wstring::npos, TestLastMessageBox().text.find(L"3.0.0.1"));
    TestPump(500);
    EXPECT_EQ("", ReadTextFile(InstallerLogPath()));
    EXPECT_FALSE(FileExists(GetUpgraderPath()));
    EXPECT_EQ(L"", GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
    EXPECT_EQ(L"", Recorded(L"UpdateRejected"));
    ASSERT_TRUE(IsWindow(LoginWindow()));
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
}

}  // namespace
