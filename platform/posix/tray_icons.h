// The notification-area icons of the process, as the display backends and the headless driver
// see them: one per (window, id), removed with NIM_DELETE or when the window is destroyed.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/win32_tray.h"

struct CTrayIcon {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;  // 0: no NIF_MESSAGE given, clicks are not reported
    HICON icon = nullptr;
    std::wstring tip;
    POINT point{0, 0};  // where the headless screen shows it, in its taskbar's corner
};

std::vector<CTrayIcon> ZemTrayIcons();
// A mouse message on the icon: posts the callback message to its window, as the shell does.
// False when there is no such icon or it asked for no callback.
bool ZemTrayIconMouse(HWND hwnd, UINT id, UINT mouseMessage);
// The window is being destroyed: its icons go with it.
void ZemTrayIconsWindowGone(HWND hwnd);
