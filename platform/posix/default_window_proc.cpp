// DefWindowProcW: the system's answers for the messages the subset knows.
#include <algorithm>
#include <cwchar>

#include "platform/posix/backend.h"
#include "platform/posix/input_router.h"
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"

namespace {
// Gives the default answers for messages a window procedure passes on. Some are answered on the
// spot, others become further work: a position change is sent on as WM_MOVE and WM_SIZE, a system
// command as a close, show or move loop. Child windows hand mouse activation and cursor questions
// to their parent first.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWindowManager& wm = CWindowManager::Get();
    CWindow* w = wm.Find(hwnd);
    if (w == nullptr) return 0;
    switch (msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        // Nothing is drawn, but the pair still runs: in Win32 BeginPaint validates the update
        // region, and without that WM_PAINT would keep coming.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->background;
            if (brush == nullptr) return 0;
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            return 1;
        }
        case WM_WINDOWPOSCHANGED: {
            const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            // A child reports its position as stored in rect, a top-level window its screen
            // origin.
            if (!(wp->flags & kNoClientMove)) {
                POINT p{w->rect.left, w->rect.top};
                if (!w->IsChild()) p = wm.ScreenOrigin(w);
                SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
            }
            // The 0x8000 flag forces WM_SIZE even when the size is marked unchanged; a minimized
            // window reports 0 by 0.
            if (!(wp->flags & kNoClientSize) || (wp->flags & 0x8000)) {
                WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
                int cx = (w->style & WS_MINIMIZE) ? 0 : w->Width();
                int cy = (w->style & WS_MINIMIZE) ? 0 : w->Height();
                SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(cx, cy));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_MOUSEACTIVATE:
            // The parent's nonzero answer wins. Its own default handling asks its parent in turn,
            // so the question can climb to the top-level window.
            if (w->IsChild()) {
                LRESULT r = SendMessageW(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r != 0) return r;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR:
            if (w->IsChild() && SendMessageW(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (LOWORD(lParam) == HTCLIENT && w->cls->cursor != nullptr) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SETTEXT:
            w->text = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_GETTEXT: {
            LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
            int max = static_cast<int>(wParam);
            if (buffer == nullptr || max <= 0) return 0;
            // max counts the terminator: ten characters into a buffer of five copy four, write the
            // zero and return 4.
            int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
            std::wmemcpy(buffer, w->text.data(), static_cast<size_t>(n));
            buffer[n] = 0;
            return n;
        }
        case WM_SYSCOMMAND:
            // The low four bits are masked because Windows uses them internally: 0xF012 becomes
            // 0xF010, SC_MOVE.
            switch (wParam & 0xFFF0) {
                case SC_MOVE:
                    ZemInputStartMoveLoop(hwnd);
                    return 0;
                case SC_CLOSE:
                    // Sent as WM_CLOSE so that the window procedure can refuse to close.
                    SendMessageW(hwnd, WM_CLOSE, 0, 0);
                    return 0;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    return 0;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    return 0;
            }
            return 0;
    }
    return 0;
}
