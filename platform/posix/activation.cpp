// Activation, foreground and keyboard focus.
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

CWindowManager& Wm() { return CWindowManager::Get(); }

// Returns a copy, so the caller can send messages without this lock while handlers reorder or
// destroy windows.
std::vector<HWND> TopLevelsOfThread(DWORD thread) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    std::vector<HWND> out;
    for (HWND h : Wm().zOrder) {
        CWindow* w = Wm().Find(h);
        if (w != nullptr && w->thread == thread) out.push_back(h);
    }
    return out;
}

bool CanActivate(CWindow* w) {
    return w != nullptr && !w->IsChild() && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !(w->style & WS_MINIMIZE) && !(w->exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

void ZemActivate(HWND hwnd, int how, bool raise) {
    CWindow* w = hwnd != nullptr ? Wm().Find(hwnd) : nullptr;
    if (w != nullptr) {
        w = Wm().TopLevelOf(w);
        hwnd = w != nullptr ? w->handle : nullptr;
    }
    if (raise && w != nullptr) {
        Wm().PlaceInZOrder(w, HWND_TOP);
        Backend().ZOrderChanged();
    }
    HWND old = Wm().active;
    if (old == hwnd) return;
    if (old != nullptr && IsWindow(old)) {
        ZemSend(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        ZemSend(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                reinterpret_cast<LPARAM>(hwnd));
    }
    Wm().active = hwnd;
    if (old == nullptr && hwnd != nullptr) {
        for (HWND h : TopLevelsOfThread(GetCurrentThreadId())) ZemSend(h, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (hwnd == nullptr) {
        if (old != nullptr) {
            for (HWND h : TopLevelsOfThread(GetCurrentThreadId()))
                ZemSend(h, WM_ACTIVATEAPP, FALSE, 0);
        }
        if (Wm().focus != nullptr) SetFocus(nullptr);
        return;
    }
    if (!IsWindow(hwnd)) return;
    ZemSend(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    ZemSend(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0),
            reinterpret_cast<LPARAM>(old));
    // A window that handles WM_ACTIVATE itself still gets the keyboard, as on Windows: the
    // focus may not stay on a window that is no longer active.
    if (IsWindow(hwnd) && Wm().active == hwnd && !IsIconic(hwnd)) {
        CWindow* focus = Wm().Find(Wm().focus);
        if (focus == nullptr || Wm().TopLevelOf(focus) != Wm().Find(hwnd)) SetFocus(hwnd);
    }
}

// Picks the successor of a window that gives up activation, among windows of the same thread. With
// A, B, C from the top and B leaving, C is tried first and then A. If neither can take it, next
// stays null and activation is cleared. A window missing from the order never sets below, so the
// second search then covers the whole list.
void ZemActivateOther(HWND leaving) {
    HWND next = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(Wm().lock);
        CWindow* w = Wm().Find(leaving);
        DWORD thread = w != nullptr ? w->thread : GetCurrentThreadId();
        bool below = false;
        for (HWND h : Wm().zOrder) {
            if (h == leaving) {
                below = true;
                continue;
            }
            CWindow* c = Wm().Find(h);
            if (below && CanActivate(c) && c->thread == thread) {
                next = h;
                break;
            }
        }
        // Nothing below: the first window from the top that can take activation.
        for (size_t i = 0; next == nullptr && i < Wm().zOrder.size(); ++i) {
            HWND h = Wm().zOrder[i];
            if (h == leaving) break;
            CWindow* c = Wm().Find(h);
            if (CanActivate(c) && c->thread == thread) next = h;
        }
    }
    // Called once the lock taken above is released, since the messages it sends run window
    // procedures.
    ZemActivate(next, WA_ACTIVE, next != nullptr);
}

HWND GetForegroundWindow(void) { return Wm().active; }
// Answers only for the calling thread: null when the active window belongs to another one, where
// GetForegroundWindow still names it.
HWND GetActiveWindow(void) {
    CWindow* w = Wm().Find(Wm().active);
    return w != nullptr && w->thread == GetCurrentThreadId() ? w->handle : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    ZemActivate(hwnd, WA_ACTIVE, true);
    // The system's active window alone does not reach the player: the display must present
    // the window and give it the keyboard, or the keys go nowhere until a click.
    if (CWindow* now = Wm().Find(hwnd)) Backend().ForegroundRequested(*now);
    return TRUE;
}

HWND GetFocus(void) { return Wm().focus; }

HWND SetFocus(HWND hwnd) {
    HWND old = Wm().focus;
    if (hwnd != nullptr && !IsWindow(hwnd)) return nullptr;
    if (old == hwnd) return old;
    Wm().focus = hwnd;
    if (old != nullptr && IsWindow(old))
        ZemSend(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    Backend().FocusChanged(hwnd);
    if (hwnd != nullptr && IsWindow(hwnd))
        ZemSend(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}
