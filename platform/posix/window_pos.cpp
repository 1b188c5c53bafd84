// Placement: SetWindowPos, MoveWindow, ShowWindow with minimise and restore.
#include <algorithm>
#include <cstring>

#include "platform/posix/backend.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/paint_state.h"
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

// Flags the system adds to WINDOWPOS when it reports what did not change.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
// ShowOnThread sets this bit for minimise and restore, so WM_WINDOWPOSCHANGED goes out even if
// nothing else in the flags counts as a change. SetWindowPos strips it from the flags callers
// pass.
constexpr UINT kStateChanged = 0x8000;
// A minimised window stays visible by style but is parked far off-screen: its rectangle becomes
// (-32000, -32000) to (-31840, -31976).
constexpr int kMinimizedPos = -32000;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;

CWindowManager& Wm() { return CWindowManager::Get(); }

// Runs an operation on the window's own thread, as Win32 does for placement calls made from
// another thread.
template <typename F>
BOOL OnOwnerThread(CWindow* w, F f) {
    if (w->thread == GetCurrentThreadId()) return f();
    std::shared_ptr<CMessageQueue> target = CMessageQueue::OfThread(w->thread);
    // Without a queue for the owner thread the operation is not run at all and the caller gets
    // FALSE.
    if (!target) return FALSE;
    return static_cast<BOOL>(target->CallOnThread([f]() -> LRESULT { return f(); }));
}

// Tells whether placing w after `after` would leave the order as it is, so that ZemSetWindowPos
// can add SWP_NOZORDER and skip the z-order work. Children are looked up among their siblings,
// top-level windows in the global list.
bool AtZPlace(CWindow* w, HWND after) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* parent = w->IsChild() ? Wm().Find(w->parent) : nullptr;
    const std::vector<HWND>& list = parent != nullptr ? parent->children : Wm().zOrder;
    auto it = std::find(list.begin(), list.end(), w->handle);
    if (it == list.end()) return false;
    if (after == HWND_TOP) {
        // Already first of its band.
        if (it == list.begin()) return true;
        // With the order A (topmost), B, C, window B is already at the top of the ordinary band
        // because A in front of it is topmost; C is not, since B is an ordinary window. Children
        // have no bands, so for them just the first place counts.
        CWindow* prev = Wm().Find(*(it - 1));
        return parent == nullptr && prev != nullptr && Wm().IsTopmost(prev) && !Wm().IsTopmost(w);
    }
    if (after == HWND_TOPMOST) return Wm().IsTopmost(w) && it == list.begin();
    if (after == HWND_BOTTOM) return it + 1 == list.end();
    if (after == HWND_NOTOPMOST) return false;
    // For an ordinary handle the window must lie directly behind it, not merely somewhere further
    // back.
    return it != list.begin() && *(it - 1) == after;
}

}  // namespace

namespace {

// Gives the surface the size, keeping what it shows where both sizes overlap.
void Resize(CSurface& surface, int width, int height) {
    // The size alone is not enough: a surface of the right size but without pixels still has to be
    // allocated.
    if (surface.width == width && surface.height == height && surface.bits != nullptr) return;
    CSurface next;
    ZemAllocateWindowPicture(next, width, height, false);
    // Growing from 300x200 to 400x150 copies 150 rows of 300 pixels each. The old surface must
    // live until this loop ends, which is why the new one is built separately and moved in
    // afterwards.
    for (int y = 0; y < std::min(height, surface.height); ++y) {
        std::memcpy(next.Row(y), surface.Row(y),
                    sizeof(uint32_t) * static_cast<size_t>(std::min(width, surface.width)));
    }
    surface = std::move(next);
}

}  // namespace

void ZemAllocateWindowPicture(CSurface& surface, int width, int height, bool alpha) {
    // The backend is asked just for non-empty sizes; an empty picture, or one the backend
    // declines, is allocated by the surface itself.
    if (width > 0 && height > 0 && Backend().AllocateWindowPicture(surface, width, height, alpha))
        return;
    surface.Allocate(width, height, false, 0);
}

void ZemResizeSurface(CWindow* w) {
    if (w->IsChild()) return;
    // A window shown by UpdateLayeredWindow is never painted: its picture is all it needs.
    if (w->layered == CLayeredMode::kUpdated) {
        w->surface = CSurface{};
        w->device = CSurface{};
        return;
    }
    // An inverted rectangle counts as empty, so no negative size reaches the allocation.
    int width = std::max(w->Width(), 0), height = std::max(w->Height(), 0);
    Resize(w->surface, width, height);
    // The device picture is made when the window is first drawn on (ZemDevicePicture): windows
    // that never draw (a layered picture, one never shown) do not fill one.
    if (w->deviceScale > 1 && w->device.bits != nullptr)
        Resize(w->device, width * w->deviceScale, height * w->deviceScale);
    else
        w->device = CSurface{};
}

CSurface* ZemDevicePicture(CWindow* w) {
    if (w->IsChild() || w->deviceScale <= 1 || w->layered == CLayeredMode::kUpdated) return nullptr;
    if (w->device.bits == nullptr) {
        const int k = w->deviceScale;
        // A 200x100 window at device scale 2 gets a 400x200 picture.
        ZemAllocateWindowPicture(w->device, std::max(w->Width(), 0) * k,
                                 std::max(w->Height(), 0) * k, false);
    }
    return &w->device;
}

const CSurface& ZemShownPicture(const CWindow& w, int* scale) {
    *scale = 1;
    if (w.layered == CLayeredMode::kUpdated) {
        // The finer picture counts only while it matches the current device scale. If it was made
        // for 2 and the window is now at 3, the logical picture is returned with scale 1.
        if (w.deviceScale > 1 && w.ulwDeviceScale == w.deviceScale && w.ulwDevice.bits != nullptr) {
            *scale = w.deviceScale;
            return w.ulwDevice;
        }
        return w.ulw;
    }
    // Until the first drawing makes the device picture, the logical surface is what gets shown, at
    // scale 1.
    if (w.deviceScale > 1 && w.device.bits != nullptr) {
        *scale = w.deviceScale;
        return w.device;
    }
    return w.surface;
}

void ZemSetDeviceScale(CWindow* w, int scale) {
    scale = std::max(scale, 1);
    if (w->IsChild() || w->deviceScale == scale) return;
    w->deviceScale = scale;
    w->device = CSurface{};
    // A window that was never painted needs no request here: ZemSetWindowPos invalidates it as a
    // whole when it is shown.
    if (w->everPainted) InvalidateRect(w->handle, nullptr, TRUE);
}

BOOL ZemSetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->IsChild()) flags |= SWP_NOACTIVATE;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // The current position and size are filled in because the new rectangle is computed from wp
    // alone, whichever flags are set.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->Width();
        wp.cy = w->Height();
    }
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Showing a visible window or hiding a hidden one is dropped, so these flags later stand for a
    // real transition.
    if (visible) wp.flags &= ~SWP_SHOWWINDOW;
    if (!visible) wp.flags &= ~SWP_HIDEWINDOW;
    // HWND_TOPMOST and HWND_NOTOPMOST are not shortcut, since they may have to change the topmost
    // style bit even when the place stays the same.
    if (!(wp.flags & SWP_NOZORDER) && after != HWND_TOPMOST && after != HWND_NOTOPMOST &&
        AtZPlace(w, after))
        wp.flags |= SWP_NOZORDER;
    if (!(flags & SWP_NOSENDCHANGING))
        ZemSend(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    // The handler of WM_WINDOWPOSCHANGING may have destroyed the window, so the old pointer must
    // not be used. It may also have edited wp, hence the size is clamped after the message.
    w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    RECT old = w->rect;
    RECT next{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = (next.right - next.left) != (old.right - old.left) ||
                 (next.bottom - next.top) != (old.bottom - old.top);
    if (!moved) wp.flags |= SWP_NOMOVE | kNoClientMove;
    if (!sized) wp.flags |= SWP_NOSIZE | kNoClientSize;
    bool zChanged = false;
    {
        std::lock_guard<std::recursive_mutex> guard(Wm().lock);
        w->rect = next;
        if (!w->IsChild() && (after == HWND_TOPMOST || after == HWND_NOTOPMOST) &&
            !(wp.flags & SWP_NOZORDER)) {
            bool want = after == HWND_TOPMOST;
            if (want != Wm().IsTopmost(w)) {
                // The style bit has to change before PlaceInZOrder, which places the window within
                // its band.
                w->exStyle = want ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
            }
        }
        if (!(wp.flags & SWP_NOZORDER)) {
            Wm().PlaceInZOrder(w, after);
            zChanged = true;
        }
        if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    }
    // Must follow the update of w->rect, from which the new surface size is read, and precede the
    // call that tells the backend.
    if (sized) ZemResizeSurface(w);
    bool shown = (wp.flags & SWP_SHOWWINDOW) != 0;
    bool hidden = (wp.flags & SWP_HIDEWINDOW) != 0;
    if (moved || sized || shown || hidden) Backend().WindowPlaced(*w);
    if (zChanged) Backend().ZOrderChanged();
    // SWP_NOREDRAW does not hold back the first showing of a window that was never painted, as it
    // has no content to show yet.
    if (sized || (shown && (!(wp.flags & SWP_NOREDRAW) || !w->everPainted)))
        ZemInvalidate(w, nullptr, true);
    if (!(wp.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (w->style & WS_VISIBLE) &&
        !w->IsChild()) {
        ZemActivate(hwnd, WA_ACTIVE, false);
    }
    // A MoveWindow to the rectangle the window already has ends with all these flags set, so no
    // WM_WINDOWPOSCHANGED is sent.
    const UINT nothing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | kNoClientMove | kNoClientSize;
    bool changed = (wp.flags & nothing) != nothing || shown || hidden || (wp.flags & kStateChanged);
    wp.hwnd = hwnd;
    if (changed && IsWindow(hwnd))
        ZemSend(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (hidden && Wm().active == hwnd) ZemActivateOther(hwnd);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The operation captures the handle, not the pointer, and looks the window up again on the
    // owner thread, as it may be gone by then.
    return OnOwnerThread(
        w, [=] { return ZemSetWindowPos(hwnd, after, x, y, cx, cy, flags & ~kStateChanged); });
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before the call, not whether the command succeeded. Each
// command is turned into SWP flags and a target rectangle for ZemSetWindowPos.
static BOOL ShowOnThread(HWND hwnd, int cmd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    UINT swp = 0;
    bool show = true;
    RECT target = w->rect;
    bool changeState = false;
    switch (cmd) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            show = false;
            swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_SHOWMINIMIZED:
            if (cmd != SW_SHOWMINIMIZED) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            swp |= SWP_SHOWWINDOW;
            // Leaving before restoreRect is written matters: a second minimise would otherwise
            // save the parked off-screen rectangle as the place to restore to.
            if (minimized) return wasVisible;
            changeState = true;
            w->restoreRect = w->rect;
            w->style |= WS_MINIMIZE;
            target = RECT{kMinimizedPos, kMinimizedPos, kMinimizedPos + kMinimizedWidth,
                          kMinimizedPos + kMinimizedHeight};
            break;
        case SW_SHOWNA:
            swp = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (w->IsChild()) swp |= SWP_NOZORDER;
            break;
        case SW_SHOW:
            if (wasVisible) return TRUE;
            swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (w->IsChild()) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            break;
        case SW_SHOWNOACTIVATE:
            swp = SWP_NOACTIVATE | SWP_NOZORDER;
            [[fallthrough]];
        default:  // SW_SHOWNORMAL, SW_RESTORE and the rest restore and show
            swp |= SWP_SHOWWINDOW;
            // A minimised window still carries WS_VISIBLE, so the minimised state is tested first;
            // testing visibility first would return without restoring it.
            if (minimized) {
                changeState = true;
                w->style &= ~WS_MINIMIZE;
                target = w->restoreRect;
            } else {
                if (wasVisible) return TRUE;
                swp |= SWP_NOSIZE | SWP_NOMOVE;
            }
            if (w->IsChild()) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            break;
    }
    // Minimising or restoring a visible window sends no WM_SHOWWINDOW, because its visibility does
    // not change; SW_SHOWNA sends it regardless.
    if (show != wasVisible || cmd == SW_SHOWNA)
        ZemSend(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(hwnd)) return wasVisible;
    if (changeState) swp |= kStateChanged;
    ZemSetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                    target.bottom - target.top, swp);
    // Minimising keeps WS_VISIBLE, so ZemSetWindowPos does not see the window as hidden and does
    // not pass activation on; it is done here.
    if (IsWindow(hwnd) && (cmd == SW_HIDE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) &&
        Wm().active == hwnd) {
        ZemActivateOther(hwnd);
    }
    return wasVisible;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return OnOwnerThread(w, [=] { return ShowOnThread(hwnd, cmd); });
}
