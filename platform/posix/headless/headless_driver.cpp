/*
 * Lets a test play the user: it sets up the display, feeds mouse, keyboard and tray input, runs
 * the message loop and looks at the composed screen. Install comes first, since it selects the
 * headless backend whose settings the other calls change. Messages that input leaves in the queue
 * are handled only when the test pumps.
 */
#include "platform/posix/headless/headless_driver.h"

#include <chrono>
#include <thread>

#include "platform/posix/backend.h"
#include "platform/posix/headless/composer.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/zem_backend.h"

void ZemHeadlessResetScript();

// The backend is selected before its dpi is set, so the value lands on the headless one. Script
// and input state are cleared for a fresh start.
void CHeadlessDriver::Install() {
    ZemSelectBackend(ZEM_BACKEND_HEADLESS);
    ZemHeadlessResetScript();
    ZemInputReset(POINT{0, 0});
    Backend().dpi = USER_DEFAULT_SCREEN_DPI;
}

void CHeadlessDriver::SetDpi(UINT dpi) { Backend().dpi = dpi; }

void CHeadlessDriver::SetScreen(int width, int height, RECT workArea) {
    Backend().screen = RECT{0, 0, width, height};
    Backend().workArea = workArea;
    // Drops a monitor list set earlier, which would describe another screen.
    Backend().monitors.clear();
}

void CHeadlessDriver::MoveMouse(int x, int y) { ZemInputMouseMove(POINT{x, y}); }
void CHeadlessDriver::MouseDown(int x, int y, CMouseButton button) {
    ZemInputMouseButton(button, true, POINT{x, y});
}
void CHeadlessDriver::MouseUp(int x, int y, CMouseButton button) {
    ZemInputMouseButton(button, false, POINT{x, y});
}
void CHeadlessDriver::Click(int x, int y, CMouseButton button) {
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}
std::vector<CTrayIcon> CHeadlessDriver::TrayIcons() { return ZemTrayIcons(); }

// Returns false when no icon matches both window and id, or when the icon has no callback message
// to send.
bool CHeadlessDriver::ClickTrayIcon(HWND hwnd, UINT id, CMouseButton button, bool doubleClick) {
    for (const CTrayIcon& icon : ZemTrayIcons()) {
        if (icon.hwnd != hwnd || icon.id != id) continue;
        if (icon.callbackMessage == 0) return false;
        MoveMouse(icon.point.x, icon.point.y);
        UINT down = button == CMouseButton::kRight    ? WM_RBUTTONDOWN
                    : button == CMouseButton::kMiddle ? WM_MBUTTONDOWN
                                                      : WM_LBUTTONDOWN;
        // Down, up and double click follow each other in the message numbers.
        ZemTrayIconMouse(hwnd, id, down);
        ZemTrayIconMouse(hwnd, id, down + 1);
        // A double click continues the first click with double-click and up, so a left one sends
        // 0x201, 0x202, 0x203, 0x202.
        if (doubleClick) {
            ZemTrayIconMouse(hwnd, id, down + 2);
            ZemTrayIconMouse(hwnd, id, down + 1);
        }
        return true;
    }
    return false;
}

void CHeadlessDriver::Key(UINT vk, bool down) { ZemInputKey(vk, down); }
void CHeadlessDriver::PressKey(UINT vk) {
    Key(vk, true);
    Key(vk, false);
}

// Returns the number of messages dispatched; the quit message is not counted.
int CHeadlessDriver::PumpUntilIdle() {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit request for the code under test's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Without leaving the loop here, the quit just posted again would be fetched forever.
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

// For work that timers or other threads finish later: pumps, sleeps 5 ms and repeats until the
// time is up. A slow handler can make it run longer.
void CHeadlessDriver::PumpFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void CHeadlessDriver::Compose(CSurface& out) { ZemComposeScreen(out); }

// Composes the whole screen for each call. The point counts from the picture's top-left corner,
// and CLR_INVALID means it lies outside.
COLORREF CHeadlessDriver::ScreenPixel(int x, int y) {
    CSurface s;
    ZemComposeScreen(s);
    if (!s.Contains(x, y)) return CLR_INVALID;
    return ColorFromPixel(s.At(x, y) & 0xFFFFFF);
}

bool CHeadlessDriver::SavePng(const std::string& path) {
    CSurface s;
    ZemComposeScreen(s);
    return ZemWritePng(s, path);
}

// The primary monitor also becomes the screen and work area. With none marked primary both keep
// their values; with several the last one wins.
void CHeadlessDriver::SetMonitors(const std::vector<CMonitor>& monitors) {
    Backend().monitors = monitors;
    for (const CMonitor& m : monitors) {
        if (!m.primary) continue;
        Backend().screen = m.rect;
        Backend().workArea = m.work;
    }
}
