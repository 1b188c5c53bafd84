// The window table, the z-order and activation state: one per process, shared by every
// thread. Windows are changed only on the thread that created them; other threads look them
// up to post or send messages, under the lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/window_record.h"

class CWindowManager {
public:
    static CWindowManager& Get();

    // Lock order: the input lock (input.cpp) is taken before this one, never while this one
    // is held; input handling looks windows up under its own lock, so the reverse order
    // would let two threads deadlock.
    std::recursive_mutex lock;
    std::map<HWND, std::unique_ptr<CWindow>> windows;
    std::vector<std::shared_ptr<CWindowClass>> classes;
    std::vector<HWND> zOrder;  // top-level windows, front to back
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;

    CWindow* Find(HWND hwnd);  // null when no such (or a destroyed) window
    std::shared_ptr<CWindowClass> FindClass(LPCWSTR name);
    HWND NewHandle();
    CWindow* TopLevelOf(CWindow* w);
    // The top-left of the window's client area in screen coordinates.
    POINT ScreenOrigin(CWindow* w);
    bool IsVisible(CWindow* w);  // this window and all its parents
    bool IsTopmost(CWindow* w) const { return (w->exStyle & WS_EX_TOPMOST) != 0; }
    // Z-order of top-level windows: place w after `after` (or at the top or bottom of its band).
    void PlaceInZOrder(CWindow* w, HWND after);
    void RemoveFromZOrder(HWND hwnd);
    // The deepest visible, enabled window under a screen point, honouring colour-key and
    // alpha holes of layered windows. Null when only the desktop is there.
    HWND WindowAt(POINT screen);
    bool IsHole(CWindow* top, int x, int y);  // window-relative point of a top-level window

private:
    uintptr_t nextHandle_ = 0x10;
};

// Sends a message straight to a window procedure of this thread, or through the owner
// thread's queue when the window belongs to another thread.
LRESULT ZemSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
