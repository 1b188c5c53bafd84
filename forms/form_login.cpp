#include "forms/form_login.h"

#include "app/global_module.h"
#include "app/messages.h"

CFormLogin::CFormLogin() = default;

CFormLogin::~CFormLogin() = default;

LRESULT CFormLogin::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Alt+F4 (WM_CLOSE) is handled here by the form machinery: it destroys the window
    // without asking, which quits.
    if (CVelForm::WindowProc(hwnd, msg, wParam, lParam) == 0) return 0;
    switch (msg) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_QUITAPP:
            Destroy();
            return 0;
        case WM_CONFIRMEXIT:
            if (MessageBoxW(hwnd, kExitQuestion, kQuestionCaption, MB_YESNO | MB_DEFBUTTON2) == IDNO) return 0;
            PostQuitMessage(0);
            Destroy();
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool CFormLogin::CreateHiddenWindow() {
    CGlobalModule& g = GlobalModule();
    if (!Create(g.m_szWindowClass, g.m_szTitle, g.m_hInstance)) return false;
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0x7F30FF7F) | 0x000A0000);
    LONG exStyle = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, (exStyle & ~0x40101) | WS_EX_TOOLWINDOW);
    return true;
}
