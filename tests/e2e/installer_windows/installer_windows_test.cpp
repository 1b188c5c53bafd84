// ZemrathSetup.exe as a player meets it, under Wine: a silent install gives the signed program,
// shortcuts and an uninstall entry and sends the install report; an upgrade waits for the
// running launcher and starts it again; the uninstaller removes the program, shortcuts, entry
// and Run value, sends its report and keeps the player's data.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "net/installer_signature.h"
#include "settings/endpoints.h"

namespace {

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zemrath";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}
std::wstring InstallDir() { return Folder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Zemrath"; }
std::wstring Program() { return InstallDir() + L"\\Zemrath.exe"; }
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

template <typename Condition>
bool WaitUntil(Condition condition, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

HANDLE Start(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// The exit code, or -1 when the process did not end in time (it is then ended).
int Finish(HANDLE process, DWORD milliseconds) {
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process, &code);
    } else {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(process);
    return static_cast<int>(code);
}

int RunToEnd(const std::wstring& program, const std::wstring& arguments) {
    HANDLE process = Start(program, arguments);
    return process ? Finish(process, 120000) : -2;
}

// Every launcher window has this class.
HWND LauncherWindow() { return FindWindowW(L"quarneDaskel", nullptr); }

void EndLaunchers() {
    for (int i = 0; i < 20; ++i) {
        HWND window = LauncherWindow();
        if (!window) return;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
        Sleep(200);
    }
}

std::wstring ReadValue(HKEY root, const wchar_t* key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"";
    return value;
}
bool KeyExists(const wchar_t* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

std::string StatsLog() {
    const char* dir = std::getenv("ZEM_UPDATE_DEMO_PLATFORM");
    if (!dir) return "";
    std::ifstream in(std::string("Z:") + dir + "/stats.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void Uninstall() {
    if (!Exists(InstallDir() + L"\\uninstall.exe")) return;
    // The uninstaller runs on from a copy of itself in the temporary folder.
    RunToEnd(InstallDir() + L"\\uninstall.exe", L"/S");
    WaitUntil([] { return !Exists(Program()) && !KeyExists(kUninstallKey); }, 60);
}

class WindowsInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("ZEM_UPDATE_DEMO_PLATFORM")) << "runs through with-demo-platform";
        EndLaunchers();
        Uninstall();
        SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", nullptr);
    }
    void TearDown() override {
        EndLaunchers();
        Uninstall();
        SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", nullptr);
    }
};

TEST_F(WindowsInstaller, SilentInstallPutsEverythingInPlaceSignedAndReportsTheInstall) {
    const size_t reportsBefore = Count(StatsLog(), "&at=2") + Count(StatsLog(), "&at=3");
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));

    EXPECT_TRUE(Exists(Program()));
    EXPECT_TRUE(Exists(InstallDir() + L"\\uninstall.exe"));
    EXPECT_TRUE(Exists(Folder(CSIDL_PROGRAMS) + L"\\Zemrath.lnk"));
    EXPECT_TRUE(Exists(Folder(CSIDL_DESKTOPDIRECTORY) + L"\\Zemrath.lnk"));
    EXPECT_EQ(L"Zemrath", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayName"));
    EXPECT_EQ(L"3.0.0.0", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion"));
    EXPECT_EQ(kInstallerPublisher, ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"Publisher"));
    EXPECT_EQ(L"\"" + InstallDir() + L"\\uninstall.exe\"", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString"));
    DWORD size = 0, bytes = sizeof(size);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD, nullptr,
                                          &size, &bytes));
    EXPECT_GT(size, 100u) << "kilobytes of the installed files";

    // The self-update's own check accepts the installer and what it installed.
    const std::wstring url = std::wstring(L"http://") + kDownloadHost + L"/quarne/zem/official/ZemrathSetup.exe";
    EXPECT_TRUE(VerifyInstallerSignature(url, ZEM_SETUP_EXE));
    EXPECT_TRUE(VerifyInstallerSignature(url, Program()));
    EXPECT_TRUE(VerifyInstallerSignature(url, InstallDir() + L"\\uninstall.exe"));

    // The installer ran the program's install mode, which sent one report.
    EXPECT_TRUE(WaitUntil([&] { return Count(StatsLog(), "&at=2") + Count(StatsLog(), "&at=3") == reportsBefore + 1; }, 20))
        << StatsLog();
}

TEST_F(WindowsInstaller, AnUpgradeWaitsForTheRunningLauncherAndStartsItAgain) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitUntil([] { return LauncherWindow() != nullptr; }, 30));

    HANDLE setup = Start(ZEM_SETUP_EXE, L"/S");
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(setup, 3000)) << "the upgrade must wait for the launcher";

    TerminateProcess(launcher, 0);
    WaitForSingleObject(launcher, 5000);
    CloseHandle(launcher);
    EXPECT_EQ(0, Finish(setup, 120000));
    // The player is back: the launcher runs again.
    EXPECT_TRUE(WaitUntil([] { return LauncherWindow() != nullptr; }, 30));
}

TEST_F(WindowsInstaller, AnUpgradeThatCannotWaitChangesNothing) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    HANDLE launcher = Start(Program(), L"");
    ASSERT_NE(nullptr, launcher);
    ASSERT_TRUE(WaitUntil([] { return LauncherWindow() != nullptr; }, 30));
    WIN32_FILE_ATTRIBUTE_DATA before = {}, after = {};
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &before);

    SetEnvironmentVariableW(L"ZEM_SETUP_WAIT_TENTHS", L"10");
    EXPECT_EQ(2, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    GetFileAttributesExW(Program().c_str(), GetFileExInfoStandard, &after);
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime));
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
    ASSERT_TRUE(WaitUntil([] { return !Exists(Program()) && !KeyExists(kUninstallKey); }, 60));
    EXPECT_TRUE(WaitUntil([] { return !Exists(InstallDir()); }, 10));
    EXPECT_FALSE(Exists(Folder(CSIDL_PROGRAMS) + L"\\Zemrath.lnk"));
    EXPECT_FALSE(Exists(Folder(CSIDL_DESKTOPDIRECTORY) + L"\\Zemrath.lnk"));
    EXPECT_EQ(L"", ReadValue(HKEY_CURRENT_USER, kRunKey, L"Zemrath"));
    EXPECT_TRUE(Exists(Folder(CSIDL_APPDATA) + L"\\quarne\\zem\\Daskel.ini")) << "the player's data is kept";
    EXPECT_TRUE(WaitUntil([&] { return Count(StatsLog(), "&at=6") == reportsBefore + 1; }, 20)) << StatsLog();
}

}  // namespace
