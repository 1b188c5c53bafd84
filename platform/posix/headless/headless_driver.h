// The test driver of the headless backend: a screen of settable size, scripted mouse and
// keyboard at screen points, scripted answers to message boxes (with a record of each box),
// scripted answers to popup menus (with a record of each menu), the notification-area icons
// and clicks on them, pumping until the queues are idle, and the composed screen as pixels or
// a PNG.
// Call from the user-interface thread (the thread that called Install).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/input_router.h"
#include "platform/posix/menu_record.h"
#include "platform/posix/surface.h"
#include "platform/posix/tray_icons.h"
#include "platform/posix/win32_window.h"

struct CRecordedMessageBox {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int answer = 0;
};

struct CRecordedMenu {
    HWND owner = nullptr;
    POINT point{0, 0};  // the screen point it was asked to open at
    UINT flags = 0;
    std::vector<CMenuEntry> items;  // texts, commands and check marks as shown
    UINT answer = 0;                // the command chosen, 0 when dismissed
};

class CHeadlessDriver {
public:
    // Installs the headless backend with a 1600 x 900 screen, a 1600 x 860 work area, the
    // mouse at (0, 0), and empty scripts and records.
    static void Install();
    // One monitor at the origin.
    static void SetScreen(int width, int height, RECT workArea);
    // Several monitors (virtual-screen coordinates); the primary one is the screen that
    // SystemParametersInfoW, GetSystemMetrics and Compose see.
    static void SetMonitors(const std::vector<CMonitor>& monitors);
    // What GetDpiForWindow answers (96 after Install): 144 draws the forms at 150 %.
    static void SetDpi(UINT dpi);

    static void MoveMouse(int x, int y);
    static void MouseDown(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void MouseUp(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void Click(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void Key(UINT vk, bool down);
    static void PressKey(UINT vk);

    // Message boxes take the queued answers in order; with none queued, the handler decides
    // (default: the box's default button).
    static void AnswerNextMessageBox(int answer);
    static void SetMessageBoxHandler(std::function<int(const CRecordedMessageBox&)> handler);
    static std::vector<CRecordedMessageBox> MessageBoxes();
    static std::vector<std::wstring> ShellOpens();

    // Popup menus take the queued answers in order (a command id; 0 dismisses the menu); with
    // none queued a menu is dismissed. An answer the menu does not offer as an enabled item
    // dismisses it too.
    static void AnswerNextMenu(UINT commandId);
    static std::vector<CRecordedMenu> Menus();
    // The last menu shown; an empty record when none was.
    static CRecordedMenu LastMenu();

    // The notification-area icons, and a click on one: the mouse moves to the icon and the
    // icon's window is posted the callback messages the shell posts (wParam the icon's id,
    // lParam WM_xBUTTONDOWN, WM_xBUTTONUP; a double click adds WM_xBUTTONDBLCLK and a second
    // WM_xBUTTONUP). False when there is no such icon or it asked for no callback.
    static std::vector<CTrayIcon> TrayIcons();
    // Whether the screen has a tray (it has one after Install); without one NIM_ADD fails.
    static void SetTrayHost(bool present);
    static bool ClickTrayIcon(HWND hwnd, UINT id, CMouseButton button = CMouseButton::kLeft,
                              bool doubleClick = false);

    // Dispatches queued, sent and paint messages until none is left; returns how many.
    static int PumpUntilIdle();
    // Keeps dispatching for the given time (hover timers need it).
    static void PumpFor(int milliseconds);

    static void Compose(CSurface& out);
    static COLORREF ScreenPixel(int x, int y);
    static bool SavePng(const std::string& path);
};
