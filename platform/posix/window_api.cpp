// Classes, creation and destruction, window data, relations and coordinates.
#include <algorithm>
#include <unistd.h>

#include <cwchar>

#include "platform/posix/backend.h"
#include "platform/posix/input_router.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/paint_state.h"
#include "platform/posix/tray_icons.h"
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

// Kept per thread, so a failure on one thread does not overwrite the error another is about to
// read. A successful call does not reset it.
thread_local DWORD g_lastError = 0;

CWindowManager& Wm() { return CWindowManager::Get(); }

// Cuts the text to max - 1 characters so the terminator fits, and returns the count without it.
// With max 4, "Button" is stored as "But" and 3 is returned.
int CopyOut(const std::wstring& s, LPWSTR buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    int n = std::min<int>(static_cast<int>(s.size()), max - 1);
    std::wmemcpy(buffer, s.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// WM_NCDESTROY children first, then the window; then the record is dropped.
void FinalDestroy(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return;
    // A copy, because each nested call erases its own handle from w->children while this loop
    // runs.
    std::vector<HWND> children = w->children;
    for (HWND c : children) FinalDestroy(c);
    // Sent while the record is still in the table, so the procedure can use its handle one last
    // time.
    ZemSend(hwnd, WM_NCDESTROY, 0, 0);
    ZemTrayIconsWindowGone(hwnd);
    Backend().WindowDestroyed(*w);
    // Before the window-manager lock: the input lock is always the outer one.
    ZemInputWindowGone(hwnd);
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    // From here Find returns null for this handle, so other threads stop seeing the window before
    // its record is erased.
    w->destroyed = true;
    Wm().RemoveFromZOrder(hwnd);
    // Children are finished before their parent, so the parent is normally still found here and
    // must not keep a dead handle in its list.
    if (CWindow* parent = w->IsChild() ? Wm().Find(w->parent) : nullptr) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    if (Wm().active == hwnd) Wm().active = nullptr;
    if (Wm().focus == hwnd) Wm().focus = nullptr;
    if (Wm().capture == hwnd) Wm().capture = nullptr;
    // The table owns the record, so this frees it and w dangles afterwards. It has to stay the
    // last step.
    Wm().windows.erase(hwnd);
}

// WM_DESTROY goes to the window first, then to its children.
void SendDestroy(HWND hwnd) {
    ZemSend(hwnd, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may itself have destroyed the window, so the pointer is fetched only
    // after the message.
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return;
    // Handlers of the children can change this list, so the walk uses a copy.
    std::vector<HWND> children = w->children;
    for (HWND c : children) SendDestroy(c);
}

}  // namespace

DWORD GetLastError(void) { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName))
        return 0;
    if (Wm().FindClass(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<CWindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    Wm().classes.push_back(cls);
    return static_cast<ATOM>(0xC000 + Wm().classes.size());
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto cls = Wm().FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    CWindow* parentWindow = parent != nullptr ? Wm().Find(parent) : nullptr;
    if (child && parentWindow == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    CMessageQueue::Current();  // a thread that owns windows has a queue
    auto owned = std::make_unique<CWindow>();
    CWindow* w = owned.get();
    w->handle = Wm().NewHandle();
    w->cls = cls;
    w->proc = cls->proc;
    w->thread = GetCurrentThreadId();
    w->instance = instance;
    w->text = windowName != nullptr ? windowName : L"";
    // Win32 adds these: top-level windows clip their siblings, an overlapped window has a
    // caption, and a framed window gets the raised edge.
    DWORD finalStyle = style & ~WS_VISIBLE;
    if (!child) finalStyle |= WS_CLIPSIBLINGS;
    if (!child && !(style & WS_POPUP)) finalStyle |= WS_CAPTION;
    DWORD finalEx = exStyle;
    if ((finalStyle & WS_CAPTION) == WS_CAPTION || (finalStyle & WS_THICKFRAME) ||
        (exStyle & WS_EX_DLGMODALFRAME))
        finalEx |= WS_EX_WINDOWEDGE;
    w->style = finalStyle;
    w->exStyle = finalEx;
    if (child) {
        w->parent = parent;
        w->id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parentWindow != nullptr) {
        CWindow* ownerTop = Wm().TopLevelOf(parentWindow);
        w->owner = ownerTop != nullptr ? ownerTop->handle : nullptr;
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    {
        std::lock_guard<std::recursive_mutex> guard(Wm().lock);
        Wm().windows[w->handle] = std::move(owned);
        if (child) {
            parentWindow->children.insert(parentWindow->children.begin(), w->handle);
        } else {
            Wm().PlaceInZOrder(w, HWND_TOP);
        }
    }
    ZemResizeSurface(w);
    Backend().WindowCreated(*w);
    HWND hwnd = w->handle;

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!ZemSend(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        ZemSend(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    ZemSend(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    POINT origin = Wm().ScreenOrigin(w);
    if (child) origin = POINT{w->rect.left, w->rect.top};
    ZemSend(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (!IsWindow(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->style & WS_VISIBLE) {
        if (w->IsChild()) {
            ShowWindow(hwnd, SW_HIDE);
        } else {
            ZemSetWindowPos(
                hwnd, nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        }
    }
    if (!IsWindow(hwnd)) return TRUE;
    // Owned windows go first.
    std::vector<HWND> owned;
    {
        std::lock_guard<std::recursive_mutex> guard(Wm().lock);
        for (auto& entry : Wm().windows) {
            if (!entry.second->destroyed && entry.second->owner == hwnd)
                owned.push_back(entry.first);
        }
    }
    for (HWND o : owned) DestroyWindow(o);
    if (Wm().active == hwnd) ZemActivateOther(hwnd);
    if (Wm().capture == hwnd) ReleaseCapture();
    SendDestroy(hwnd);
    FinalDestroy(hwnd);
    return TRUE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(hwnd, msg, wParam, lParam)
                           : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_ID:
            return w->id;
        case GWLP_USERDATA:
            return w->userData;
    }
    return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
        case GWL_STYLE: {
            DWORD before = w->style;
            w->style = static_cast<DWORD>(value);
            if ((before ^ w->style) & WS_VISIBLE) {
                Backend().WindowPlaced(*w);
                if (w->style & WS_VISIBLE) ZemInvalidate(w, nullptr, true);
            }
            break;
        }
        case GWL_EXSTYLE: {
            // Topmost is changed only through SetWindowPos; layering off forgets the picture.
            DWORD next =
                (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
            bool wasLayered = (w->exStyle & WS_EX_LAYERED) != 0;
            w->exStyle = next;
            if (wasLayered != ((next & WS_EX_LAYERED) != 0)) {
                w->layered = CLayeredMode::kNone;
                w->colorKeyed = w->constantAlpha = false;
                ZemResizeSurface(
                    w);  // painted again: a picture-only window had given its surface up
                Backend().WindowPlaced(*w);
                ZemInvalidate(w, nullptr, true);
            }
            break;
        }
        case GWLP_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            w->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_ID:
            w->id = value;
            break;
        case GWLP_USERDATA:
            w->userData = value;
            break;
        default:
            return 0;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE)
                     ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                     : value;
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    // Goes through the window procedure, so a window can react to or replace its text handling.
    // GetWindowTextW asks the same way.
    return static_cast<BOOL>(ZemSend(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) {
        if (buffer != nullptr && max > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<int>(
        ZemSend(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int max) {
    CWindow* w = Wm().Find(hwnd);
    return w == nullptr ? 0 : CopyOut(w->cls->name, buffer, max);
}

// Searches top-level windows from front to back and returns the first match. A null argument
// matches anything; the title must be equal to the letter, while the class name ignores case.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    auto cls = className != nullptr ? Wm().FindClass(className) : nullptr;
    // An unknown class has to stop here, because a null cls in the loop below means that any class
    // will do.
    if (className != nullptr && !cls) return nullptr;
    for (HWND h : Wm().zOrder) {
        CWindow* w = Wm().Find(h);
        if (w == nullptr) continue;
        if (cls && w->cls != cls) continue;
        if (windowName != nullptr && w->text != windowName) continue;
        return h;
    }
    return nullptr;
}

BOOL IsWindow(HWND hwnd) { return Wm().Find(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    return w != nullptr && Wm().IsVisible(w);
}

BOOL IsIconic(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    return w != nullptr && (w->style & WS_MINIMIZE) != 0;
}

// Climbs the parent links, so descendants at any depth count. A window is not its own child, and
// ownership is not followed.
BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    while (w != nullptr && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Wm().Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    return w != nullptr && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before, not whether the call worked. WM_ENABLE is sent
// only on a real change, after the style bit is updated, so the handler already sees the new
// state.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        ZemSend(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        ZemSend(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND GetParent(HWND hwnd) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return nullptr;
    if (w->IsChild()) return w->parent;
    // An owner is reported only for popups; for other owned windows use GetWindow with GW_OWNER.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    CWindow* w = Wm().Find(hwnd);
    // The table holds windows of this process only, so the process id is our own. A dead window
    // gives 0 for both results.
    if (processId != nullptr) *processId = w != nullptr ? static_cast<DWORD>(getpid()) : 0;
    return w != nullptr ? w->thread : 0;
}

// A window has no separate frame area here, so client and window size are equal. A top-level
// window of 300 by 200 at (50, 40) gives {0, 0, 300, 200} here and {50, 40, 350, 240} from
// GetWindowRect.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = Wm().ScreenOrigin(w);
    *rect = RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return TRUE;
}

// Adds the window's screen origin; ScreenToClient subtracts the same origin, so the two undo each
// other as long as the window does not move between them.
BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr || point == nullptr) return FALSE;
    POINT o = Wm().ScreenOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr || point == nullptr) return FALSE;
    POINT o = Wm().ScreenOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

HWND WindowFromPoint(POINT point) { return Wm().WindowAt(point); }

HWND GetWindow(HWND hwnd, UINT relation) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    CWindow* p = w->IsChild() ? Wm().Find(w->parent) : nullptr;
    const std::vector<HWND>& list = p != nullptr ? p->children : Wm().zOrder;
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT) {
    if (action == SPI_GETWORKAREA && pvParam != nullptr) {
        *static_cast<RECT*>(pvParam) = Backend().workArea;
        return TRUE;
    }
    return FALSE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return Backend().screen.right - Backend().screen.left;
        case SM_CYSCREEN:
            return Backend().screen.bottom - Backend().screen.top;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
    }
    return 0;
}

DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
    }
    return RGB(192, 192, 192);
}

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r == nullptr) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (r == nullptr) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r) {
    return r == nullptr || r->right <= r->left || r->bottom <= r->top;
}
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) return SetRectEmpty(dst), FALSE;
        *dst = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
