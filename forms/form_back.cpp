#include "forms/form_back.h"

#include "app/global_module.h"
#include "app/messages.h"
#include "ui/layered_png.h"
#include "ui/window_placement.h"

namespace {

// Windows stay above other programs' windows only when the setting is exactly 1.
bool KeepOnTop() { return GlobalModule().m_nTopMost == 1; }

HWND TopBand() { return KeepOnTop() ? HWND_TOPMOST : HWND_TOP; }

void SetExStyle(HWND hwnd, LONG clear, LONG add) {
    LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE, (ex & ~clear) | add);
}

// Moves the login window onto this window's client origin. A null insert-after handle without
// SWP_NOZORDER also raises the login window, so it stays above the backdrop.
void GlueLoginWindow(HWND backdrop, UINT extraFlags) {
    POINT origin = {0, 0};
    ClientToScreen(backdrop, &origin);
    SetWindowPos(GlobalModule().m_formLogin.GetHwnd(), nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | extraFlags);
}

}  // namespace

CFormBack::CFormBack() = default;

CFormBack::~CFormBack() = default;

bool CFormBack::Init() {
    CGlobalModule& g = GlobalModule();
    Create(g.m_szWindowClass, g.m_szTitle, g.m_hInstance);
    // No caption or sizing frame; the system menu and minimise box make the taskbar button
    // offer minimise and restore.
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0x7F30FF7F) | 0x000A0000);
    SetExStyle(m_hWnd, 0x181, WS_EX_LAYERED | (KeepOnTop() ? WS_EX_TOPMOST : 0));
    ApplyLayeredPng(*this);
    return true;
}

LRESULT CFormBack::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
            GlueLoginWindow(hwnd, SWP_NOACTIVATE);
            return 0;
        case WM_ACTIVATE:
            // Losing the activation leaves the order as it is: raising the login window then
            // would put it above the window just activated (a QQ window, another program).
            GlueLoginWindow(hwnd, SWP_NOACTIVATE | (LOWORD(wParam) == WA_INACTIVE ? SWP_NOZORDER : 0));
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_RESTORE) return DefWindowProcW(hwnd, msg, wParam, lParam);
            // Restored from the taskbar: the backdrop is the window activated, and the login
            // window takes the foreground back, as after the first show.
            DefWindowProcW(hwnd, msg, wParam, lParam);
            if (IsWindowVisible(GlobalModule().m_formLogin.GetHwnd())) GlobalModule().m_formLogin.TakeForeground();
            return 0;
        case WM_CLOSE:
            return SendMessageW(GlobalModule().m_formLogin.GetHwnd(), WM_CONFIRMEXIT, 0, 0);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            GlueLoginWindow(hwnd, 0);
            ReleaseCapture();
            // The system's move loop drags the backdrop; its WM_MOVE keeps the login window along.
            SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void ShowOffscreen(CVelForm& form) {
    HWND hwnd = form.GetHwnd();
    SetExStyle(hwnd, WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    SetWindowPos(hwnd, TopBand(), -2000, -2000, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
}

void CenterAndShow(CVelForm& form, bool keepPosition) {
    HWND hwnd = form.GetHwnd();
    SetExStyle(hwnd, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW | (KeepOnTop() ? WS_EX_TOPMOST : 0));
    RECT client = {};
    GetClientRect(hwnd, &client);
    const POINT at = CentredPlacement(WorkAreaAtPointer(), client.right - client.left, client.bottom - client.top,
                                      kPairCaptionButtons);
    UINT flags = SWP_NOSIZE | SWP_NOREDRAW | SWP_SHOWWINDOW | (keepPosition ? SWP_NOMOVE : 0);
    SetWindowPos(hwnd, TopBand(), at.x, at.y, 0, 0, flags);
    ShowWindow(hwnd, SW_SHOWNORMAL);
}
