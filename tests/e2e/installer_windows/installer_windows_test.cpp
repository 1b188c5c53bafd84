// ZemrathSetup.exe as a player meets it, under Wine: a silent install gives the signed program,
// shortcuts and an uninstall entry and sends the install report; an upgrade waits for the
// running launcher and starts it again, and fails when it cannot write the program; the
// uninstaller removes the program, shortcuts, entry
// and Run value, sends its report and keeps the player's data.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "../windows_flow/flow_fixture.h"
#include "installer_helpers.h"
#include "net/perform_request.h"
#include "net/stop_flag.h"
#include "settings/endpoints.h"
#include "update/installer_signature.h"

namespace {

class WindowsInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FlowReady()) << "runs through with-demo-platform";
        EndLaunchers();
        Uninstall();
        SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", nullptr);
    }
    void TearDown() override {
        HoldReports(false);
        SetEnvironmentVariableW(L"ZEM_SETUP_REPORT_TENTHS", nullptr);
        EndLaunchers();
        Uninstall();
        SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", nullptr);
    }
    // The demo platform takes the statistics requests and does not answer them while held.
    static bool HoldReports(bool hold) {
        DownloadTask task;
        task.url = std::wstring(L"http://") + kStatsHost + L"/test/hold-reports?on=" +
                   (hold ? L"1" : L"0");
        CStopFlag stop;
        return PerformRequest(task, stop) == HttpResult::Ok;
    }
};

TEST_F(WindowsInstaller, SilentInstallPutsEverythingInPlaceSignedAndReportsTheInstall) {
    const size_t reportsBefore = Count(StatsLog(), "&at=2") + Count(StatsLog(), "&at=3");
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));

    EXPECT_TRUE(Exists(Program()));
    EXPECT_TRUE(Exists(InstallDir() + L"\\uninstall.exe"));
    EXPECT_TRUE(Exists(KnownFolder(CSIDL_PROGRAMS) + L"\\Zemrath.lnk"));
    EXPECT_TRUE(Exists(KnownFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Zemrath.lnk"));
    EXPECT_EQ(L"Zemrath", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayName"));
    EXPECT_EQ(L"3.0.0.0", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion"));
    EXPECT_EQ(kInstallerPublisher, ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"Publisher"));
    EXPECT_EQ(L"\"" + InstallDir() + L"\\uninstall.exe\"",
              ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString"));
    DWORD size = 0, bytes = sizeof(size);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize",
                                          RRF_RT_REG_DWORD, nullptr, &size, &bytes));
    EXPECT_GT(size, 100u) << "kilobytes of the installed files";

    // The self-update's own check accepts the installer and what it installed.
    const std::wstring url =
        std::wstring(L"http://") + kDownloadHost + L"/quarne/zem/official/ZemrathSetup.exe";
    EXPECT_TRUE(VerifyInstallerSignature(url, ZEM_SETUP_EXE));
    EXPECT_TRUE(VerifyInstallerSignature(url, Program()));
    EXPECT_TRUE(VerifyInstallerSignature(url, InstallDir() + L"\\uninstall.exe"));

    // The installer ran the program's install mode, which sent one report.
    EXPECT_TRUE(WaitFor(
        [&] {
            return Count(StatsLog(), "&at=2") + Count(StatsLog(), "&at=3") == reportsBefore + 1;
        },
        20000))
        << StatsLog();
}

TEST_F(WindowsInstaller, AnUpgradeWaitsForTheRunningLauncherAndStartsItAgain) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000));

    HANDLE setup = Start(ZEM_SETUP_EXE, L"/S");
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(setup, 3000))
        << "the upgrade must wait for the launcher";

    TerminateProcess(launcher, 0);
    WaitForSingleObject(launcher, 5000);
    CloseHandle(launcher);
    EXPECT_EQ(0, Finish(setup, 120000));
    // The player is back: the launcher runs again.
    EXPECT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000));
}

// A launcher whose windows are gone may still hold its program, and another program may be
// reading it: a silent upgrade that cannot write the program file within its wait fails (it
// must not skip the file and report success with the old program in place) and starts the
// earlier launcher again.
TEST_F(WindowsInstaller, ASilentUpgradeThatCannotWriteTheProgramFailsAndStartsTheEarlierOne) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    WIN32_FILE_ATTRIBUTE_DATA before = {}, after = {};
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &before);
    HANDLE reader = CreateFileW(Program().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);

    SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", L"10");
    EXPECT_EQ(2, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    CloseHandle(reader);
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &after);
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime));
    EXPECT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000))
        << "the earlier launcher was not started again";
}

TEST_F(WindowsInstaller, AnUpgradeThatCannotWaitChangesNothing) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000));
    // The write time is taken before the second setup run, so that replacing the program file
    // would show as a difference.
    WIN32_FILE_ATTRIBUTE_DATA before = {}, after = {};
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &before);

    // Set only after the first install; the setup started next inherits it and gives up while the
    // launcher still runs.
    SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", L"10");
    // 2 is setup's own exit code, so it cannot be confused with the negative results RunToEnd
    // gives for a timeout or a failed start.
    EXPECT_EQ(2, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &after);
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime));
    // A zero timeout only asks for the state: WAIT_TIMEOUT means the launcher is still running and
    // setup did not end it.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(launcher, 0));
    TerminateProcess(launcher, 0);
    WaitForSingleObject(launcher, 5000);
    CloseHandle(launcher);
}

TEST_F(WindowsInstaller, UninstallRemovesWhatWasInstalledAndKeepsThePlayersData) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HKEY run = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &run));
    const std::wstring value = L"\"" + Program() + L"\" /autorun";
    RegSetValueExW(run, L"Zemrath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(run);
    const size_t reportsBefore = Count(StatsLog(), "&at=6");

    RunToEnd(InstallDir() + L"\\uninstall.exe", L"/S");
    ASSERT_TRUE(WaitFor([] { return !Exists(Program()) && !KeyExists(kUninstallKey); }, 60000));
    EXPECT_TRUE(WaitFor([] { return !Exists(InstallDir()); }, 10000));
    EXPECT_FALSE(Exists(KnownFolder(CSIDL_PROGRAMS) + L"\\Zemrath.lnk"));
    EXPECT_FALSE(Exists(KnownFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Zemrath.lnk"));
    EXPECT_EQ(L"", ReadValue(HKEY_CURRENT_USER, kRunKey, L"Zemrath"));
    EXPECT_TRUE(Exists(KnownFolder(CSIDL_APPDATA) + L"\\quarne\\zem\\Daskel.ini"))
        << "the player's data is kept";
    EXPECT_TRUE(WaitFor([&] { return Count(StatsLog(), "&at=6") == reportsBefore + 1; }, 20000))
        << StatsLog();
}

std::wstring FeatureKey(const wchar_t* feature) {
    return std::wstring(L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\") +
           feature;
}

// The browser-control setting named after the program, a DWORD; -1 when there is none.
long long FeatureValue(const wchar_t* feature, const wchar_t* program) {
    const std::wstring key = FeatureKey(feature);
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), program, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return -1;
    return value;
}

void SetFeatureValue(const wchar_t* feature, const wchar_t* program, DWORD value) {
    const std::wstring key = FeatureKey(feature);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), program, REG_DWORD, &value, sizeof value);
}

void DeleteFeatureValue(const wchar_t* feature, const wchar_t* program) {
    const std::wstring key = FeatureKey(feature);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), program);
}

// The installed program asks the browser control for its modern mode and GPU rendering when it
// starts, and the uninstaller takes both values back; another program's values stay.
TEST_F(WindowsInstaller, TheProgramsBrowserSettingsAreMadeAtStartAndRemovedByTheUninstaller) {
    const wchar_t* features[] = {L"FEATURE_BROWSER_EMULATION", L"FEATURE_GPU_RENDERING"};
    for (const wchar_t* feature : features) {
        DeleteFeatureValue(feature, L"Zemrath.exe");
        SetFeatureValue(feature, L"zem-other.exe", 7000);
    }
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    // The install report's run shows no page and asks for nothing.
    EXPECT_EQ(-1, FeatureValue(L"FEATURE_BROWSER_EMULATION", L"Zemrath.exe"));

    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000));
    EXPECT_TRUE(WaitFor(
        [] { return FeatureValue(L"FEATURE_BROWSER_EMULATION", L"Zemrath.exe") == 11001; }, 10000))
        << FeatureValue(L"FEATURE_BROWSER_EMULATION", L"Zemrath.exe");
    EXPECT_EQ(1, FeatureValue(L"FEATURE_GPU_RENDERING", L"Zemrath.exe"));
    TerminateProcess(launcher, 0);
    WaitForSingleObject(launcher, 5000);
    CloseHandle(launcher);

    RunToEnd(InstallDir() + L"\\uninstall.exe", L"/S");
    ASSERT_TRUE(WaitFor([] { return !Exists(Program()) && !KeyExists(kUninstallKey); }, 60000));
    for (const wchar_t* feature : features) {
        EXPECT_EQ(-1, FeatureValue(feature, L"Zemrath.exe"));
        EXPECT_EQ(7000, FeatureValue(feature, L"zem-other.exe"));
        DeleteFeatureValue(feature, L"zem-other.exe");
    }
}

// The uninstaller waits for a running launcher as the installer does; one that does not end
// keeps the program, the entry and the shortcuts (run in place, so that its exit status is
// its own).
TEST_F(WindowsInstaller, UninstallWhileTheLauncherRunsRemovesNothing) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitFor([] { return LauncherWindow() != nullptr; }, 30000));

    SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", L"10");
    EXPECT_EQ(2, RunToEnd(InstallDir() + L"\\uninstall.exe", L"/S _?=" + InstallDir()));
    EXPECT_TRUE(Exists(Program()));
    EXPECT_TRUE(KeyExists(kUninstallKey));
    EXPECT_TRUE(Exists(KnownFolder(CSIDL_PROGRAMS) + L"\\Zemrath.lnk"));
    TerminateProcess(launcher, 0);
    WaitForSingleObject(launcher, 5000);
    CloseHandle(launcher);
}

// A report the server takes and never answers holds neither the install nor the uninstall
// beyond their bound (shortened here; 30 s for a player).
TEST_F(WindowsInstaller, InstallAndUninstallGoOnWhenTheReportHangs) {
    ASSERT_TRUE(HoldReports(true));
    SetEnvironmentVariableW(L"ZEM_SETUP_REPORT_TENTHS", L"10");
    HANDLE setup = Start(ZEM_SETUP_EXE, L"/S");
    ASSERT_NE(nullptr, setup);
    // The launcher itself would wait out its 30 s stall bound on the held report.
    EXPECT_EQ(0, Finish(setup, 25000));
    EXPECT_TRUE(Exists(Program()));
    EndLaunchers();
    HANDLE uninstall = Start(InstallDir() + L"\\uninstall.exe", L"/S _?=" + InstallDir());
    ASSERT_NE(nullptr, uninstall);
    EXPECT_EQ(0, Finish(uninstall, 25000));
    EXPECT_FALSE(Exists(Program()));
    EXPECT_FALSE(KeyExists(kUninstallKey));
}

}  // namespace
