// The self-update with the real installers, under Wine: the launcher of this version, installed
// by ZemrathSetup.exe and running, is offered the next version; it downloads that version's
// signed ZemrathSetup.exe, checks it, starts it with /S and quits; the installer waits for it,
// replaces the program and starts it again, so the player is back at the login window.
// The running launcher is the test build whose views fetch pages over the wire (Wine has no
// HTML engine to load the login page that starts the version check); the installers and the
// program they install are the real ones.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

#include "../windows_flow/flow_fixture.h"
#include "installer_helpers.h"
#include "platform/text/utf8_codec.h"

namespace {

constexpr int kWait = 60000;

// The version resource's file version as "a.b.c.d", or empty.
std::wstring FileVersion(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return L"";
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"";
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return L"";
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

// The program file of the process that owns the window, or empty.
std::wstring ImageOf(HWND window) {
    if (!window) return L"";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return L"";
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    return path;
}

// A launcher window the player sees: the install report's run of the program has a hidden one.
HWND ShownLauncherWindow() {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"quarneDaskel", nullptr)) != nullptr)
        if (IsWindowVisible(window)) return window;
    return nullptr;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

class WindowsRealUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FlowReady()) << "runs through with-demo-platform";
        EndLaunchers();
        Uninstall();
        WriteSetting(L"Common", L"TopMost", L"0");
        WritePrivateProfileStringW(L"version", L"lastUpgradeVer", nullptr,
                                   CSettingsGuard::LastUpgradeFile().c_str());
    }
    void TearDown() override {
        EndLaunchers();
        Uninstall();
    }
    CSettingsGuard settings;
};

TEST_F(WindowsRealUpgrade, TheNextVersionReplacesTheInstalledLauncherAndBringsThePlayerBack) {
    ASSERT_EQ(0, RunToEnd(ZEM_SETUP_EXE, L"/S"));
    ASSERT_EQ(L"3.0.0.0", FileVersion(Program()));
    ASSERT_TRUE(
        CopyFileW(ZEM_NEXT_SETUP_EXE, FlowPath(L"downloads\\quarnezem.exe").c_str(), FALSE));

    CLauncherRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(
        run.AnswerMessageBox(L"升级提醒", L"检测到最新版本[3.0.0.1]，确认更新！", IDOK, kWait))
        << "no upgrade notice";
    DWORD exitCode = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, exitCode)) << "the launcher did not quit for the installer";
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(1u, CountRequests("GET /quarne/zem/official/quarnezem.exe 200"));

    // The installer replaces the program, sends the install report through it and, last,
    // starts it for the player. The program's version is read only then: a read while the
    // installer writes the file holds it open.
    ASSERT_TRUE(WaitFor([] { return SamePath(ImageOf(ShownLauncherWindow()), Program()); }, kWait))
        << "no launcher shown from the installed program; a launcher window left: "
        << (LauncherWindow() != nullptr ? WideToUtf8(ImageOf(LauncherWindow()))
                                        : std::string("none"));
    EXPECT_EQ(L"3.0.0.1", FileVersion(Program()));
    EXPECT_EQ(L"3.0.0.1", ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion"));
    wchar_t recorded[64] = {};
    GetPrivateProfileStringW(L"version", L"lastUpgradeVer", L"", recorded, 64,
                             CSettingsGuard::LastUpgradeFile().c_str());
    EXPECT_STREQ(L"3.0.0.1", recorded);
}

}  // namespace
