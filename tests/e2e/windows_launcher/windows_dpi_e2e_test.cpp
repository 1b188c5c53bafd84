// Zemrath.exe under Wine on a screen of 144 and 192 DPI (the prefix's LogPixels, set for this
// test only and put back after): the program declares itself DPI-aware, so the system reports
// the DPI through GetDpiForWindow and the pair opens at 1.5x and 2x its size (shrunk as little
// as the work area needs), centred, its art crisp, and a click at the scaled place of its
// close button asks the exit question.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/common/skin_geometry.h"

namespace {

// The prefix's screen DPI for the life of the object, then the value it had.
class CScopedLogPixels {
public:
    explicit CScopedLogPixels(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr);
        DWORD size = sizeof(m_old), type = 0;
        m_had = RegQueryValueExW(m_key, L"LogPixels", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&m_old), &size) == ERROR_SUCCESS &&
                type == REG_DWORD;
        RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof(dpi));
    }
    ~CScopedLogPixels() {
        if (m_had)
            RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_old),
                           sizeof(m_old));
        else
            RegDeleteValueW(m_key, L"LogPixels");
        RegCloseKey(m_key);
    }
    CScopedLogPixels(const CScopedLogPixels&) = delete;
    CScopedLogPixels& operator=(const CScopedLogPixels&) = delete;

private:
    HKEY m_key = nullptr;
    DWORD m_old = 0;
    bool m_had = false;
};

struct CWindows {
    DWORD process;
    std::vector<HWND> pair;   // the launcher's visible windows
    HWND question = nullptr;  // a message box of the process
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM data) {
    auto* found = reinterpret_cast<CWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != found->process || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t cls[64] = {}, title[64] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, title, 64);
    if (std::wstring(cls) == L"quarneDaskel") found->pair.push_back(hwnd);
    if (std::wstring(cls) == L"#32770" && std::wstring(title) == L"提示") found->question = hwnd;
    return TRUE;
}

CWindows Find(DWORD process) {
    CWindows found{process, {}, nullptr};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The scale the launcher draws the pair at on this work area: the DPI's, shrunk to fit with
// 8 px free on each side.
double PairScale(double dpiScale, const RECT& work) {
    const double fitX = (work.right - work.left - 16.0) / (skin::kPairWidth * dpiScale);
    const double fitY = (work.bottom - work.top - 16.0) / (skin::kPairHeight * dpiScale);
    return dpiScale * std::min({1.0, fitX, fitY});
}

void Click(LONG x, LONG y) {
    SetCursorPos(x, y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

class WindowsDpi : public ::testing::TestWithParam<DWORD> {};

TEST_P(WindowsDpi, ThePairOpensAtTheScreensScaleAndItsCloseButtonIsHitThere) {
    const DWORD dpi = GetParam();
    PROCESS_INFORMATION pi = {};
    {
        CScopedLogPixels logPixels(dpi);
        std::wstring commandLine = std::wstring(L"\"") + ZEM_LAUNCHER_PATH + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        ASSERT_TRUE(CreateProcessW(ZEM_LAUNCHER_PATH, &commandLine[0], nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &si, &pi));
        // The launcher reads the DPI as it starts: the pair's first window is there by then.
        for (int i = 0; i < 300 && Find(pi.dwProcessId).pair.empty(); ++i) Sleep(100);
    }
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const double scale = PairScale(dpi / 96.0, work);
    const LONG width = std::lround(skin::kPairWidth * scale);
    const LONG height = std::lround(skin::kPairHeight * scale);
    // The page fails under Wine: the pair is shown centred with the error text.
    RECT pair = {};
    int sized = 0;
    for (int i = 0; i < 150 && sized < 2; ++i) {
        sized = 0;
        for (HWND hwnd : Find(pi.dwProcessId).pair) {
            GetWindowRect(hwnd, &pair);
            if (pair.right - pair.left == width && pair.bottom - pair.top == height &&
                pair.left > work.left - 1 && pair.top > work.top - 1)
                ++sized;
        }
        if (sized < 2) Sleep(100);
    }
    EXPECT_EQ(2, sized) << "the backdrop and the login window at " << width << "x" << height
                        << ", last seen " << pair.right - pair.left << "x"
                        << pair.bottom - pair.top;
    // The close button's centre at this scale.
    const LONG closeX = pair.left + std::lround((1115 + 1148) / 2.0 * scale);
    const LONG closeY = pair.top + std::lround((57 + 89) / 2.0 * scale);
    HWND question = nullptr;
    for (int i = 0; i < 50 && question == nullptr; ++i) {
        if (i % 10 == 0) Click(closeX, closeY);
        Sleep(100);
        question = Find(pi.dwProcessId).question;
    }
    EXPECT_NE(nullptr, question) << "the exit question after a click at " << closeX << ","
                                 << closeY;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

INSTANTIATE_TEST_SUITE_P(LogPixels, WindowsDpi, ::testing::Values(144u, 192u),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
