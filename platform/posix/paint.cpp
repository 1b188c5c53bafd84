// Update regions, WM_PAINT, BeginPaint/EndPaint, UpdateWindow and RedrawWindow.
#include <algorithm>

#include "platform/posix/backend.h"
#include "platform/posix/device_context.h"
#include "platform/posix/paint_state.h"
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"

namespace {

CWindowManager& Wm() { return CWindowManager::Get(); }

// Searches depth first and gives a parent before its children. A hidden window ends the search for
// its whole subtree, even if a child has an update waiting.
HWND NeedingPaint(CWindow* w) {
    if (w == nullptr || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->hasUpdate) return w->handle;
    for (HWND c : w->children) {
        if (HWND found = NeedingPaint(Wm().Find(c))) return found;
    }
    return nullptr;
}

void UpdateTree(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return;
    if (w->hasUpdate) SendMessageW(hwnd, WM_PAINT, 0, 0);
    // The WM_PAINT handler may have destroyed the window, so the old pointer cannot be used after
    // the send.
    w = Wm().Find(hwnd);
    if (w == nullptr) return;
    // The list is copied because painting one child may add or remove others. Children that have
    // gone by their turn are skipped by the lookup above.
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateTree(c);
}

}  // namespace

HWND ZemWindowNeedingPaint(DWORD thread, HWND filter) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    if (filter != nullptr && filter != reinterpret_cast<HWND>(-1))
        return NeedingPaint(Wm().Find(filter));
    // Without a window filter, the first window of this thread in zOrder with something to paint
    // wins, so the others wait for later calls.
    for (HWND h : Wm().zOrder) {
        CWindow* w = Wm().Find(h);
        if (w == nullptr || w->thread != thread) continue;
        if (HWND found = NeedingPaint(w)) return found;
    }
    return nullptr;
}

void ZemInvalidate(CWindow* w, const RECT* rect, bool erase) {
    if (w == nullptr || !Wm().IsVisible(w)) return;
    // Layered windows updated with a picture are never painted through WM_PAINT.
    CWindow* top = Wm().TopLevelOf(w);
    if (top != nullptr && top->layered == CLayeredMode::kUpdated) return;
    RECT client{0, 0, w->Width(), w->Height()};
    RECT r = client;
    // The area is cut to the client rectangle, and a request wholly outside it changes nothing.
    if (rect != nullptr && !IntersectRect(&r, rect, &client)) return;
    if (IsRectEmpty(&r)) return;
    if (w->hasUpdate) {
        // The update is one bounding rectangle, not a true region: adding (90, 90, 100, 100) to
        // (0, 0, 10, 10) makes it (0, 0, 100, 100).
        UnionRect(&w->update, &w->update, &r);
    } else {
        w->update = r;
        w->hasUpdate = true;
    }
    // An erase request stays until painting or validation clears it. A later invalidation without
    // erase does not cancel it.
    if (erase) w->erasePending = true;
    Backend().Wake();
}

void ZemValidate(CWindow* w, const RECT* rect) {
    if (w == nullptr || !w->hasUpdate) return;
    if (rect == nullptr) {
        w->hasUpdate = false;
        w->erasePending = false;
        return;
    }
    RECT covered;
    // Only a rectangle covering the whole update clears it. With an update of (0, 0, 100, 100),
    // validating (0, 0, 100, 50) leaves all of it pending, so nothing unpainted is lost.
    IntersectRect(&covered, rect, &w->update);
    if (EqualRect(&covered, &w->update)) {
        w->hasUpdate = false;
        w->erasePending = false;
    }
}

void ZemPresent(CWindow* w, const RECT* clientRect) {
    CWindow* top = Wm().TopLevelOf(w);
    if (top == nullptr) return;
    POINT o = Wm().ScreenOrigin(w);
    POINT t = Wm().ScreenOrigin(top);
    RECT r = clientRect != nullptr ? *clientRect : RECT{0, 0, w->Width(), w->Height()};
    // Moves the rectangle from the window's coordinates to those of its top-level window, which is
    // what the backend is given. A child at (130, 90) in a top-level window at (100, 50) is
    // shifted by (30, 40).
    OffsetRect(&r, o.x - t.x, o.y - t.y);
    top->everPainted = true;
    Backend().ContentChanged(*top, r);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr || ps == nullptr) return nullptr;
    *ps = PAINTSTRUCT{};
    RECT update = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    // The update is cleared before any painting, so an invalidation made during painting starts a
    // new one and leads to another WM_PAINT.
    w->hasUpdate = false;
    w->erasePending = false;
    HDC hdc = CDeviceContext::ForWindow(hwnd, &update);
    ps->hdc = hdc;
    ps->rcPaint = update;
    // A nonzero answer to WM_ERASEBKGND means the background was erased, so fErase is set only
    // when the painter still has to do it. The handler may change or destroy the window, so w must
    // not be used after this.
    if (erase)
        ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps == nullptr) return FALSE;
    CWindow* w = Wm().Find(hwnd);
    // The painted area reaches the display here, not in BeginPaint. If the window was destroyed
    // while painting, that is skipped but the device context is still released.
    if (w != nullptr) ZemPresent(w, &ps->rcPaint);
    CDeviceContext::Release(ps->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == nullptr) {
        // With no window given, every window in zOrder is invalidated whole, and rect is ignored
        // because it would be relative to one window.
        std::vector<HWND> all = Wm().zOrder;
        for (HWND h : all) ZemInvalidate(Wm().Find(h), nullptr, erase != 0);
        return TRUE;
    }
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ZemInvalidate(w, rect, erase != 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    // This only reports the update and leaves it pending. With none pending the rectangle is all
    // zeros.
    if (rect != nullptr) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    return w->hasUpdate;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    UpdateTree(hwnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    std::vector<HWND> targets;
    if (hwnd == nullptr) {
        // Works on a copy, since painting below can run handlers that change zOrder. Windows that
        // vanish meanwhile are skipped.
        targets = Wm().zOrder;
    } else {
        if (!IsWindow(hwnd)) return FALSE;
        targets.push_back(hwnd);
    }
    for (HWND h : targets) {
        CWindow* w = Wm().Find(h);
        if (w == nullptr) continue;
        if (flags & RDW_INVALIDATE)
            ZemInvalidate(w, hwnd != nullptr ? rect : nullptr, (flags & RDW_ERASE) != 0);
        if (flags & RDW_VALIDATE) ZemValidate(w, hwnd != nullptr ? rect : nullptr);
        // Painting comes last, so an area invalidated by the same call is painted before it
        // returns, children included.
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateTree(h);
    }
    return TRUE;
}
