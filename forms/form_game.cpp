#include "forms/form_game.h"

#include <chrono>
#include <cstring>
#include <cwchar>

#include "forms/control_table.h"
#include "forms/form_links.h"
#include "forms/form_login.h"
#include "forms/messages.h"
#include "forms/skin_layout.h"
#include "forms/skinned_form.h"
#include "res/resource.h"
#include "settings/helpers.h"
#include "ui/window_placement.h"
#include "ui/window_scale.h"

namespace {

using skin_layout::kStripHeight;

// In the order they are added; LayoutControls places them.
const SkinButton<CFormGame> kButtons[] = {
    {&CFormGame::m_btnMin, IDB_GAME_MIN, IDB_GAME_MIN_HOVER},
    {&CFormGame::m_btnClose, IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER},
    {&CFormGame::m_btnMaxRestore, IDB_GAME_MAX, IDB_GAME_MAX_HOVER},
    {&CFormGame::m_btnTray, IDB_GAME_TRAY, IDB_GAME_TRAY_HOVER},
    {&CFormGame::m_btnSettings, IDB_GAME_SETTINGS, IDB_GAME_SETTINGS_HOVER},
    {&CFormGame::m_btnForum, IDB_GAME_FORUM, IDB_GAME_FORUM_HOVER},
    {&CFormGame::m_btnHome, IDB_GAME_HOME, IDB_GAME_HOME_HOVER},
    {&CFormGame::m_btnPay, IDB_GAME_PAY, IDB_GAME_PAY_HOVER},
    {&CFormGame::m_btnService, IDB_GAME_SERVICE, IDB_GAME_SERVICE_HOVER},
};

// No is the default button, so a stray Enter does not confirm. Anything but IDYES, a failed
// message box included, counts as a refusal.
bool Confirmed(HWND owner, const wchar_t* question) {
    return MessageBoxW(owner, question, kQuestionCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CFormGame::CFormGame(ILauncherHost& host) : m_host(host), m_clock(SteadyMilliseconds) {
    std::memset(&m_nid, 0, sizeof(m_nid));
    m_nid.cbSize = sizeof(NOTIFYICONDATAW);
}

CFormGame::~CFormGame() = default;

bool CFormGame::Init(const std::wstring& address) {
    CreateSkinnedWindow(*this, m_host);
    // Keeps WS_POPUP, drops caption, sizing frame and maximise box: the strip is the caption.
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0xFF3AFFFF) | 0x000A0000);

    m_imgBack.m_bTransparent = true;
    AddControl(&m_imgBack);
    AddSkinButtons(*this, m_host, kButtons);
    if (m_btnMaxRestore.m_bChecked) {
        m_btnMaxRestore.m_bChecked = false;
        m_btnMaxRestore.SetState(Refresh);
    }
    m_imgLogo.m_bTransparent = true;
    AddControl(&m_imgLogo);

    m_lblTitle.SetParentWnd(m_hWnd);
    m_lblTitle.SetText(L"Zemrath", true);
    m_lblTitle.SetTextColor(RGB(255, 255, 0), true);
    AddControl(&m_lblTitle);

    // Out of sight (and of the mouse) until the page is lost for good.
    m_lblPageError.SetParentWnd(m_hWnd);
    m_lblPageError.SetTextColor(RGB(255, 255, 0), false);
    m_lblPageError.SetUnderline(1, false);

    m_lblPageError.SetCursor(LoadCursorW(nullptr, IDC_HAND));
    m_lblPageError.SetRect(RECT{0, 0, 0, 0});
    AddControl(&m_lblPageError);
    DescribeGameControls(*this);
    m_strAddress = address;

    m_view.Create(L"about:blank", skin_layout::kInitialView, m_hWnd);
    m_view.notifications.Subscribe(this, &CFormGame::OnWebNotify);
    m_view.blockNewWindows = true;
    // At the scale of the monitor under the pointer, where it opens.
    ApplyScale(WindowScaleFor(m_hWnd, skin_layout::kGameSize, WorkAreaAtPointer()));
    m_view.Navigate(address, std::string());
    return true;
}

void CFormGame::ApplyScale(double scale) {
    CVelForm::ApplyScale(scale);
    const HINSTANCE instance = m_host.Instance();
    // The size the window restores to; covering the work area it keeps the work area's size.
    const SIZE size = ScaleSize(skin_layout::kGameSize, scale);
    SetRect(RECT{0, 0, size.cx, size.cy});
    m_imgBack.LoadFromResource(IDB_TITLE_STRIP, instance, scale);
    ScaleSkinButtons(*this, m_host, kButtons, scale);
    // The maximise button shows the restore pictures while the window covers the work area.
    m_btnMaxRestore.LoadAltImages(IDB_GAME_RESTORE, IDB_GAME_RESTORE_HOVER, IDB_GAME_RESTORE_HOVER,
                                  instance, scale);
    m_imgLogo.LoadFromResource(IDB_GAME_LOGO, instance, scale);
    m_lblTitle.SetFontSize(ScaleLength(skin_layout::kDefaultFontHeight, scale), false);
    m_lblPageError.SetFontSize(ScaleLength(skin_layout::kGamePageErrorFontHeight, scale), false);
    // Out of sight (and of the mouse) until the page is lost for good.
    if (!m_bPageErrorShown) m_lblPageError.SetRect(RECT{0, 0, 0, 0});
    m_view.SetZoom(scale);
    // Everything drawn before was drawn at the old scale.
    if (IsWindowVisible(m_hWnd)) LayoutControls();
    RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | (IsWindowVisible(m_hWnd) ? RDW_UPDATENOW : 0));
}

void CFormGame::OnDpiChanged(UINT dpi, const RECT& suggested) {
    CVelForm::OnDpiChanged(dpi, suggested);
    // Covering the work area it covers the new monitor's; otherwise it takes its new size.
    if (m_bMaximized) {
        Maximize();
        return;
    }
    SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, m_rect.right, m_rect.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutControls();
}

bool CFormGame::Maximize() {
    if (m_hWnd == nullptr) return false;
    // The whole work area of the monitor the window is on; one that has not been shown yet
    // opens where the player is, on the monitor under the pointer.
    const RECT work = IsWindowVisible(m_hWnd) ? WorkAreaOfWindow(m_hWnd) : WorkAreaAtPointer();
    SetWindowPos(m_hWnd, nullptr, work.left, work.top, work.right - work.left,
                 work.bottom - work.top, SWP_SHOWWINDOW);
    LayoutControls();
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    UpdateWindow(m_hWnd);
    m_bMaximized = true;
    NameTheToggle();
    return true;
}

bool CFormGame::Restore() {
    if (m_hWnd == nullptr) return false;
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    // Centred on the monitor it was maximised on, its caption's close button in sight.
    const RECT keep = {w - m_btnClose.GetImageWidth(), 0, w, ScaleLength(kStripHeight, m_scale)};
    const POINT at = CentredPlacement(WorkAreaOfWindow(m_hWnd), w, h, keep);
    SetWindowPos(m_hWnd, nullptr, at.x, at.y, w, h, SWP_SHOWWINDOW);
    LayoutControls();
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    UpdateWindow(m_hWnd);
    m_bMaximized = false;
    NameTheToggle();
    return true;
}

void CFormGame::NameTheToggle() {
    // Named for what a click does now. Its pictures keep their own order (the maximise picture
    // while maximised, the restore one while not), and a double click on the strip toggles the
    // window without touching the button, so neither its picture nor its checked flag tells.
    const wchar_t* name = m_bMaximized ? L"还原" : L"最大化";
    if (m_btnMaxRestore.AccessibleName() == name) return;
    m_btnMaxRestore.SetAccessibleName(name);
    NotifyControlChange(&m_btnMaxRestore, ControlChange::Name);
}

void CFormGame::BringToFront() {
    if (m_hWnd == nullptr) return;
    if (!IsWindowVisible(m_hWnd) || IsIconic(m_hWnd)) {
        ShowWindow(m_hWnd, IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
        if (m_bTrayIconShown) DeleteTrayIcon();
    }
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(m_hWnd);
    if (FocusedControl() == nullptr) FocusPage(true);
}

void CFormGame::LayoutControls() {
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const int width = client.right;
    const double s = m_scale;
    const int strip = ScaleLength(kStripHeight, s);
    m_imgBack.SetRect(RECT{0, 0, width, strip});
    // Right to left: close, maximise/restore, minimise, tray, a gap, settings, then the links.
    int x = width;
    for (CVelButton* b : {&m_btnClose, &m_btnMaxRestore, &m_btnMin, &m_btnTray}) {
        x -= b->GetImageWidth();
        b->SetRect(RECT{x, 0, x + b->GetImageWidth(), b->GetImageHeight()});
    }
    const int linkTop = ScaleLength(skin_layout::kGameLinkTop, s);
    x -= m_btnSettings.GetImageWidth() + ScaleLength(skin_layout::kGameSettingsGap, s);
    m_btnSettings.SetRect(RECT{x, linkTop, x + m_btnSettings.GetImageWidth(),
                               linkTop + m_btnSettings.GetImageHeight()});
    for (CVelButton* b : {&m_btnService, &m_btnForum, &m_btnHome, &m_btnPay}) {
        x -= b->GetImageWidth() + ScaleLength(skin_layout::kGameLinkGap, s);
        b->SetRect(RECT{x, linkTop, x + b->GetImageWidth(), linkTop + b->GetImageHeight()});
    }
    const POINT logo = {ScaleLength(skin_layout::kGameLogo.x, s),
                        ScaleLength(skin_layout::kGameLogo.y, s)};
    const int logoRight = logo.x + m_imgLogo.GetImageWidth();
    m_imgLogo.SetRect(RECT{logo.x, logo.y, logoRight, m_imgLogo.GetImageHeight() + 1});
    const int titleLeft = logoRight + ScaleLength(skin_layout::kGameTitleGap, s);
    m_lblTitle.SetRect(RECT{titleLeft, ScaleLength(skin_layout::kGameTitleTop, s),
                            titleLeft + ScaleLength(skin_layout::kGameTitleWidth, s),
                            ScaleLength(skin_layout::kGameTitleBottom, s)});
    if (m_bPageErrorShown) {
        PlacePageError();
        return;
    }
    SetWindowPos(m_view.GetHwnd(), nullptr, 0, strip, client.right, client.bottom - strip,
                 SWP_SHOWWINDOW);
}

void CFormGame::PlacePageError() {
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const SIZE size = ScaleSize(skin_layout::kGamePageError, m_scale);
    const int width = size.cx, height = size.cy, strip = ScaleLength(kStripHeight, m_scale);
    const int left = (client.right - width) / 2, top = strip + (client.bottom - strip - height) / 2;
    m_lblPageError.SetRect(RECT{left, top, left + width, top + height});
}

void CFormGame::OnPageEnded() {
    const uint64_t now = m_clock();
    const bool again = m_bPageEnded && now - m_lastPageEndMs < kPageEndedAgainMs;
    m_bPageEnded = true;
    m_lastPageEndMs = now;
    if (!again) {
        // Once by itself: the game address loads again in place.
        m_view.Navigate(m_strAddress, std::string());
        return;
    }
    // A page that keeps ending is not reloaded in a loop: the player decides.
    m_bPageErrorShown = true;
    ShowWindow(m_view.GetHwnd(), SW_HIDE);
    PlacePageError();
    m_lblPageError.SetText(kGamePageErrorText, false);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFormGame::ReloadGame() {
    m_bPageErrorShown = false;
    m_lblPageError.SetText(L"", false);
    m_lblPageError.SetRect(RECT{0, 0, 0, 0});
    LayoutControls();
    m_view.Navigate(m_strAddress, std::string());
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CFormGame::OnLButtonDown(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    // The strip and the title act as the caption. The system command starts the system's move
    // loop, and SendMessage returns when the drag is over.
    if (hit == &m_imgBack || hit == &m_lblTitle) {
        // A window that covers the work area is not dragged.
        if (!m_bMaximized) SendMessageW(m_hWnd, WM_SYSCOMMAND, 0xF011, 0);
        return true;
    }
    return hit->OnLButtonDown(flags, point);
}

// A point on no control gives null, which differs from both addresses and so returns false as
// well.
bool CFormGame::OnLButtonDblClk(UINT, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit != &m_imgBack && hit != &m_lblTitle) return false;
    if (m_bMaximized)
        Restore();
    else
        Maximize();
    return true;
}

bool CFormGame::OnLButtonUp(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    hit->OnLButtonUp(flags, point);
    return OnControlClicked(hit);
}

bool CFormGame::OnControlClicked(CVelBaseControl* hit) {
    if (hit == &m_btnMin) {
        ShowWindow(m_hWnd, SW_MINIMIZE);
        return true;
    }
    if (hit == &m_btnMaxRestore) {
        // The picture is brought in line with the state first (a double click on the strip
        // toggles without touching the button), then the window toggles.
        if (m_btnMaxRestore.m_bChecked != m_bMaximized) {
            m_btnMaxRestore.m_bChecked = m_bMaximized;
            m_btnMaxRestore.SetState(Refresh);
        }
        if (m_bMaximized)
            Restore();
        else
            Maximize();
        return true;
    }
    if (hit == &m_btnClose) {
        if (!Confirmed(m_hWnd, kGameExitQuestion)) return false;
        Destroy();
        return true;
    }
    if (OpenLinkButtonPage(hit, CLinkButtons{&m_btnService, &m_btnPay, &m_btnHome, &m_btnForum},
                           m_host))
        return true;
    if (hit == &m_btnSettings) return ShowSettingsMenu();
    if (hit == &m_lblPageError && m_bPageErrorShown) {
        ReloadGame();
        return true;
    }
    if (hit == &m_btnTray) {
        HideToTray();
        return false;
    }
    return false;
}

bool CFormGame::FocusPage(bool) {
    if (m_bPageErrorShown || !IsWindowVisible(m_view.GetHwnd())) return false;
    m_view.FocusDocument();
    return true;
}

bool CFormGame::CanClose() { return Confirmed(m_hWnd, kGameExitQuestion); }

LRESULT CFormGame::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Zero from the base class means the message is dealt with; the cases below see only what it
    // left over.
    if (CVelForm::WindowProc(hwnd, msg, wParam, lParam) == 0) return 0;
    switch (msg) {
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(static_cast<UINT>(wParam), MousePointFromLParam(lParam));
            return 0;
        case WM_TRAYNOTIFY:
            OnTrayNotify(lParam);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

BOOL CFormGame::PreTranslateMessage(MSG* pMsg) {
    const UINT msg = pMsg->message;
    // The game gets every key and mouse message of its window first, accelerators included.
    if ((msg >= WM_KEYFIRST && msg <= 0x109) || (msg >= WM_MOUSEFIRST && msg <= 0x20E))
        return m_view.PreTranslateMessage(pMsg) != 0 || TabLeftPage(*pMsg, m_view.GetHwnd());
    return FALSE;
}

void CFormGame::OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam) {
    switch (code) {
        case WN_BEFORE_NAVIGATE:
            // The game page's way back to the login window; the navigation itself goes on.
            if (m_view.GetUrl().find(L"wd_returnlogin=1") != std::wstring::npos) Destroy();
            break;
        case WN_TITLE_CHANGE:
            m_lblTitle.SetText(reinterpret_cast<const wchar_t*>(lParam), true);
            break;
        case WN_PAGE_ENDED:
            OnPageEnded();
            break;
        case WN_FOCUS_LEFT_PAGE:
            FocusFromPage(wParam != 0);
            break;
        case WN_NAVIGATE_BLOCKED:
            // Only the player's own click leaves for the external browser.
            if (m_view.userGesture) OpenUrl(m_view.GetUrl());
            break;
        default:
            break;
    }
}
