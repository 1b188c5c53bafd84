#include "forms/form_back.h"

#include "forms/form_login.h"
#include "forms/messages.h"
#include "forms/skin_layout.h"
#include "forms/skinned_form.h"
#include "ui/layered_png.h"
#include "ui/window_placement.h"
#include "ui/window_scale.h"

namespace {

HWND TopBand(const ILauncherHost& host) { return host.KeepOnTop() ? HWND_TOPMOST : HWND_TOP; }

void SetExStyle(HWND hwnd, LONG clear, LONG add) {
    LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE, (ex & ~clear) | add);
}

// Moves the login window onto this window's client origin. A null insert-after handle without
// SWP_NOZORDER also raises the login window, so it stays above the backdrop.
void GlueLoginWindow(HWND login, HWND backdrop, UINT extraFlags) {
    POINT origin = {0, 0};
    ClientToScreen(backdrop, &origin);
    SetWindowPos(login, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | extraFlags);
}

}  // namespace

CFormBack::CFormBack(ILauncherHost& host) : m_host(host) {}

CFormBack::~CFormBack() = default;

bool CFormBack::Init() {
    CreateSkinnedWindow(*this, m_host);
    // No caption or sizing frame; the system menu and minimise box make the taskbar button
    // offer minimise and restore.
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0x7F30FF7F) | 0x000A0000);
    SetExStyle(m_hWnd, 0x181, WS_EX_LAYERED | (m_host.KeepOnTop() ? WS_EX_TOPMOST : 0));
    ApplyScale(PairScale(m_hWnd));
    return true;
}

void CFormBack::ApplyScale(double scale) {
    CVelForm::ApplyScale(scale);
    ResizeForScale(*this, skin_layout::kPairSize, scale);
    ApplyLayeredPng(*this);
}

LRESULT CFormBack::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
            GlueLoginWindow(m_host.LoginWindow(), hwnd, SWP_NOACTIVATE);
            return 0;
        case WM_ACTIVATE:
            // Losing the activation leaves the order as it is: raising the login window then
            // would put it above the window just activated (a QQ window, another program).
            GlueLoginWindow(m_host.LoginWindow(), hwnd,
                            SWP_NOACTIVATE | (LOWORD(wParam) == WA_INACTIVE ? SWP_NOZORDER : 0));
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_RESTORE) return DefWindowProcW(hwnd, msg, wParam, lParam);
            // Restored from the taskbar: the backdrop is the window activated, and the login
            // window takes the foreground back, as after the first show.
            DefWindowProcW(hwnd, msg, wParam, lParam);
            m_host.BringLoginForward();
            return 0;
        case WM_CLOSE:
            return SendMessageW(m_host.LoginWindow(), WM_CONFIRMEXIT, 0, 0);
        case WM_DPICHANGED:
            CVelForm::WindowProc(hwnd, msg, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            GlueLoginWindow(m_host.LoginWindow(), hwnd, 0);
            ReleaseCapture();
            // The system's move loop drags the backdrop; its WM_MOVE keeps the login window along.
            SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void ShowOffscreen(CVelForm& form, const ILauncherHost& host) {
    HWND hwnd = form.GetHwnd();
    SetExStyle(hwnd, WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    SetWindowPos(hwnd, TopBand(host), -2000, -2000, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
}

void CenterAndShow(CVelForm& form, const ILauncherHost& host, bool keepPosition) {
    HWND hwnd = form.GetHwnd();
    SetExStyle(hwnd, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW | (host.KeepOnTop() ? WS_EX_TOPMOST : 0));
    RECT client = {};
    GetClientRect(hwnd, &client);
    const POINT at = CentredPlacement(WorkAreaAtPointer(), client.right - client.left,
                                      client.bottom - client.top,
                                      ScaleRect(skin_layout::kPairCaptionButtons, form.Scale()));
    UINT flags = SWP_NOSIZE | SWP_NOREDRAW | SWP_SHOWWINDOW | (keepPosition ? SWP_NOMOVE : 0);
    SetWindowPos(hwnd, TopBand(host), at.x, at.y, 0, 0, flags);
    ShowWindow(hwnd, SW_SHOWNORMAL);
}
