// A normal start of Zemrath.exe: the login window's page is requested, its failure is
// recorded in the settings file, the start is counted, and the process keeps running with its
// pair of windows shown centred (the error text and its retry link; no page ever loads under
// Wine).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "settings/endpoints.h"
#include "tests/common/skin_geometry.h"

namespace {

std::wstring SettingsFile() {
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    return std::wstring(appData) + L"\\quarne\\zem\\Daskel.ini";
}

std::wstring Read(const wchar_t* section, const wchar_t* key, const std::wstring& file) {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(section, key, L"", value, 1024, file.c_str());
    return value;
}

struct LauncherWindowSearch {
    DWORD process;
    std::vector<RECT> found;
};

BOOL CALLBACK CollectLauncherWindow(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<LauncherWindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    RECT r = {};
    if (owner == search->process && IsWindowVisible(hwnd) && std::wstring(cls) == L"quarneDaskel" &&
        GetWindowRect(hwnd, &r))
        search->found.push_back(r);
    return TRUE;
}

// The visible launcher windows of the process.
std::vector<RECT> VisibleLauncherWindows(DWORD process) {
    LauncherWindowSearch search{process, {}};
    EnumWindows(CollectLauncherWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the screen shows yellow text somewhere in the rectangle: the picture the player sees,
// whatever the system's own window order says.
bool ScreenShowsYellowIn(const RECT& r) {
    HDC screen = GetDC(nullptr);
    bool found = false;
    for (LONG y = r.top; y < r.bottom && !found; ++y) {
        for (LONG x = r.left; x < r.right && !found; ++x) {
            const COLORREF p = GetPixel(screen, x, y);
            found = GetRValue(p) > 200 && GetGValue(p) > 200 && GetBValue(p) < 80;
        }
    }
    ReleaseDC(nullptr, screen);
    return found;
}

TEST(WindowsLauncher, ANormalStartLoadsTheLoginPageRecordsItsFailureAndShowsThePair) {
    const std::wstring file = SettingsFile();
    WritePrivateProfileStringW(L"Error", L"ErrorUrl", L"", file.c_str());
    const int runsBefore = GetPrivateProfileIntW(L"Common", L"RunCount", 0, file.c_str());

    std::wstring commandLine = std::wstring(L"\"") + ZEM_LAUNCHER_PATH + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(ZEM_LAUNCHER_PATH, &commandLine[0], nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &si, &pi));
    std::wstring failed;
    for (int i = 0; i < 300 && failed.empty(); ++i) {
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
        failed = Read(L"Error", L"ErrorUrl", file);
    }
    // The failed page shows the pair centred in the work area instead of leaving it off-screen.
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG x = skin::Centred(work.right, skin::kPairWidth),
               y = skin::Centred(work.bottom, skin::kPairHeight);
    size_t centred = 0;
    for (int i = 0; i < 100 && centred < 2; ++i) {
        centred = 0;
        for (const RECT& r : VisibleLauncherWindows(pi.dwProcessId))
            if (r.left == x && r.top == y) ++centred;
        if (centred < 2) Sleep(100);
    }
    // The error text is on screen, above the backdrop the login window stands on.
    const RECT errorText = {x + 474, y + 423, x + 794, y + 449};
    bool errorShown = false;
    for (int i = 0; i < 50 && !(errorShown = ScreenShowsYellowIn(errorText)); ++i) Sleep(100);
    const bool stillRunning = WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(2u, centred) << "the backdrop and the login window, shown centred";
    EXPECT_TRUE(errorShown) << "the error text, on screen";
    const std::wstring loginPage =
        std::wstring(L"http://") + kPlatformWebHost + L"/zem/wd/index.html?referer=";
    EXPECT_EQ(0u, failed.find(loginPage)) << std::string(failed.begin(), failed.end());
    EXPECT_NE(std::wstring::npos, failed.find(L"&version=3000&"));
    EXPECT_NE(std::wstring::npos,
              failed.find(L"&runcount=" + std::to_wstring(runsBefore + 1) + L"&"));
    EXPECT_EQ(runsBefore + 1, GetPrivateProfileIntW(L"Common", L"RunCount", 0, file.c_str()));
}

}  // namespace
