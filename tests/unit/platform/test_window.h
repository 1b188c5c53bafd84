// A window class for the tests that records the messages its windows receive, and a few
// helpers to create and pump windows.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32.h"

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class TestWindows {
public:
    TestWindows();   // registers the class once, clears the log, sets up the desktop
    ~TestWindows();  // destroys every window it created

    HWND Create(int x, int y, int width, int height, DWORD style = WS_POPUP, DWORD exStyle = 0,
                HWND parent = nullptr);
    // Messages of the given kinds, in arrival order (all when `kinds` is empty).
    std::vector<LoggedMessage> Log(const std::vector<UINT>& kinds = {}) const;
    void ClearLog();
    static void PumpIdle();

    // Called for every message before the default handling; return true to answer `result`.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
    // Fills the client area with this colour on WM_PAINT (no painting when CLR_INVALID).
    COLORREF paintColor = RGB(0, 0, 255);
    int paints = 0;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    std::vector<HWND> created_;
    std::vector<LoggedMessage> log_;
};

// The client-area point of a mouse message.
inline POINT MousePoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
