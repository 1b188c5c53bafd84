#include "forms/form_qqlogin.h"

#include "browser/web_address.h"
#include "forms/control_table.h"
#include "forms/skin_layout.h"
#include "forms/skinned_form.h"
#include "res/resource.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "ui/window_placement.h"
#include "ui/window_scale.h"

namespace {

using skin_layout::kStripHeight;

bool KeyboardForPage(const MSG* msg) {
    const UINT m = msg->message;
    if (m < WM_KEYFIRST || m > 0x109) return false;
    const WPARAM key = msg->wParam;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    return m == WM_KEYUP || (control && (key == 'C' || key == 'V' || key == 'X' || key == 'Z')) ||
           key == VK_TAB || key == VK_RETURN || key == VK_DELETE;
}

}  // namespace

CFormQQLogin::CFormQQLogin(ILauncherHost& host) : m_host(host) {}

CFormQQLogin::~CFormQQLogin() = default;

bool CFormQQLogin::Init(const std::wstring& address) {
    const HINSTANCE instance = m_host.Instance();
    CreateSkinnedWindow(*this, m_host);
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0xFF3AFFFF) | 0x000A0000);
    if (m_host.KeepOnTop()) {
        LONG ex = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
        SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex | WS_EX_TOPMOST);
        // The style bit alone does not move a window into the topmost band on Windows; without
        // this the QQ window would open underneath the topmost login pair.
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (CVelImage* image : {&m_imgBack, &m_imgLeft, &m_imgRight, &m_imgBottom}) {
        image->m_bTransparent = true;
        AddControl(image);
    }
    AddSkinButton(*this, m_btnClose, IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER, RECT{}, instance);

    m_lblTitle.SetParentWnd(m_hWnd);
    m_lblTitle.SetText(L"Zemrath", true);
    m_lblTitle.SetTextColor(RGB(255, 255, 0), true);
    AddControl(&m_lblTitle);
    DescribeQQLoginControls(*this);

    m_view.Create(L"about:blank", skin_layout::kInitialView, m_hWnd);
    m_view.notifications.Subscribe(this, &CFormQQLogin::OnWebNotify);
    m_view.blockNewWindows = true;
    // At the scale of the monitor under the pointer, where it will open.
    ApplyScale(WindowScaleFor(m_hWnd, skin_layout::kQQSize, WorkAreaAtPointer()));
    m_view.Navigate(address, std::string());
    return true;
}

void CFormQQLogin::ApplyScale(double scale) {
    CVelForm::ApplyScale(scale);
    const HINSTANCE instance = m_host.Instance();
    ResizeForScale(*this, skin_layout::kQQSize, scale);
    const struct Border {
        CVelImage* image;
        int id;
        RECT rect;
    } borders[] = {
        {&m_imgLeft, IDB_QQ_BORDER_SIDE, skin_layout::kQQBorderLeft},
        {&m_imgRight, IDB_QQ_BORDER_SIDE, skin_layout::kQQBorderRight},
        {&m_imgBottom, IDB_QQ_BORDER_BOTTOM, skin_layout::kQQBorderBottom},
    };
    m_imgBack.LoadFromResource(IDB_TITLE_STRIP, instance, scale);
    for (const Border& b : borders) {
        b.image->LoadFromResource(b.id, instance, scale);
        b.image->SetRect(ScaleRect(b.rect, scale));
    }
    ScaleSkinButton(m_btnClose, IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER, RECT{}, instance, scale);
    m_lblTitle.SetFontSize(ScaleLength(skin_layout::kDefaultFontHeight, scale), false);
    m_view.SetZoom(scale);
    // Everything drawn before was drawn at the old scale.
    if (IsWindowVisible(m_hWnd)) LayoutControls();
    RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | (IsWindowVisible(m_hWnd) ? RDW_UPDATENOW : 0));
}

bool CFormQQLogin::ShowCentered() {
    if (m_hWnd == nullptr) return false;
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    const POINT at = CentredPlacement(WorkAreaAtPointer(), w, h);
    // The extended style alone does not make a window topmost: the placement puts it in the
    // topmost band, above the topmost pair, or at the top of the ordinary band.
    const HWND band = m_host.KeepOnTop() ? HWND_TOPMOST : HWND_TOP;
    SetWindowPos(m_hWnd, band, at.x, at.y, w, h, SWP_SHOWWINDOW);
    LayoutControls();
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    UpdateWindow(m_hWnd);
    // The player goes on in this window: it takes the foreground and its page the keys.
    SetForegroundWindow(m_hWnd);
    return true;
}

void CFormQQLogin::LayoutControls() {
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const int w = client.right, h = client.bottom;
    const int strip = ScaleLength(kStripHeight, m_scale);
    m_imgBack.SetRect(RECT{0, 0, w, strip});
    m_btnClose.SetRect(RECT{w - m_btnClose.GetImageWidth(), 0, w, m_btnClose.GetImageHeight()});
    m_lblTitle.SetRect(ScaleRect(skin_layout::kQQTitle, m_scale));
    // The side and bottom borders stay visible around the page.
    const int side = ScaleLength(skin_layout::kQQSideBorder, m_scale);
    const int bottom = ScaleLength(skin_layout::kQQBottomBorder, m_scale);
    SetWindowPos(m_view.GetHwnd(), nullptr, side, strip, w - 2 * side, h - strip - bottom,
                 SWP_SHOWWINDOW);
}

LRESULT CFormQQLogin::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CVelForm::WindowProc(hwnd, msg, wParam, lParam) == 0) return 0;
    // Closed (Escape, its button, the completed login): the login window, where the player
    // goes on, has the keyboard again rather than whatever the system would pick.
    if (msg == WM_DESTROY) m_host.BringLoginForward();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool CFormQQLogin::OnLButtonDown(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    if (hit == &m_imgBack || hit == &m_lblTitle) {
        // The system's move command (0xF010 plus a low bit) drags the window, which has no caption
        // to grab.
        SendMessageW(m_hWnd, WM_SYSCOMMAND, 0xF011, 0);
        return true;
    }
    return hit->OnLButtonDown(flags, point);
}

bool CFormQQLogin::OnLButtonUp(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    hit->OnLButtonUp(flags, point);
    return OnControlClicked(hit);
}

bool CFormQQLogin::OnControlClicked(CVelBaseControl* hit) {
    if (hit != &m_btnClose) return false;
    Destroy();
    return true;
}

bool CFormQQLogin::FocusPage(bool) {
    if (!IsWindowVisible(m_view.GetHwnd())) return false;
    m_view.FocusDocument();
    return true;
}

BOOL CFormQQLogin::PreTranslateMessage(MSG* pMsg) {
    // Escape closes the window wherever its keyboard is, the page's fields included.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
        (pMsg->hwnd == m_hWnd || IsChild(m_hWnd, pMsg->hwnd))) {
        Destroy();
        return TRUE;
    }
    if (!KeyboardForPage(pMsg)) return FALSE;
    return m_view.PreTranslateMessage(pMsg) != 0 || TabLeftPage(*pMsg, m_view.GetHwnd());
}

void CFormQQLogin::OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam) {
    const std::wstring address = m_view.GetUrl();
    switch (code) {
        case WN_BEFORE_NAVIGATE: {
            const std::wstring completion = std::wstring(L"http://") + kAccountHost + L"/login?go";
            // The completion page itself, not an address that merely quotes it.
            if (MatchesWebPrefix(address, completion)) {
                // The login window's browser completes the login from here.
                m_host.ContinueLogin(address);
                Destroy();
            }
            // A second destroy of a window already gone does nothing.
            if (address.find(L"wd_returnlogin=1") != std::wstring::npos) Destroy();
            break;
        }
        case WN_TITLE_CHANGE:
            m_lblTitle.SetText(reinterpret_cast<const wchar_t*>(lParam), true);
            break;
        case WN_NAVIGATE_BLOCKED:
            // Only the player's own click leaves for the external browser.
            if (m_view.userGesture) OpenUrl(address);
            break;
        case WN_FOCUS_LEFT_PAGE:
            FocusFromPage(wParam != 0);
            break;
        default:
            break;
    }
}
