#include "forms/form_login.h"

#include <cmath>

#include "browser/web_address.h"
#include "forms/control_table.h"
#include "forms/form_back.h"
#include "forms/form_links.h"
#include "forms/messages.h"
#include "forms/skin_layout.h"
#include "forms/skinned_form.h"
#include "res/resource.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "ui/window_placement.h"
#include "ui/window_scale.h"

namespace {

uint32_t g_firstPageDeadlineForTesting = 0;

uint32_t FirstPageDeadlineMs() {
    return g_firstPageDeadlineForTesting != 0 ? g_firstPageDeadlineForTesting
                                              : CFormLogin::kFirstPageDeadlineMs;
}

bool Contains(const std::wstring& text, const wchar_t* part) {
    return text.find(part) != std::wstring::npos;
}

// In the order they are added, which is also their paint order.
const SkinButton<CFormLogin> kButtons[] = {
    {&CFormLogin::m_btnMin, IDB_LOGIN_MIN, IDB_LOGIN_MIN_HOVER, skin_layout::kLoginMin},
    {&CFormLogin::m_btnClose, IDB_LOGIN_CLOSE, IDB_LOGIN_CLOSE_HOVER, skin_layout::kLoginClose},
    {&CFormLogin::m_btnHome, IDB_LOGIN_HOME, IDB_LOGIN_HOME_HOVER, skin_layout::kLoginHome},
    {&CFormLogin::m_btnPay, IDB_LOGIN_PAY, IDB_LOGIN_PAY_HOVER, skin_layout::kLoginPay},
    {&CFormLogin::m_btnService, IDB_LOGIN_SERVICE, IDB_LOGIN_SERVICE_HOVER,
     skin_layout::kLoginService},
    {&CFormLogin::m_btnForum, IDB_LOGIN_FORUM, IDB_LOGIN_FORUM_HOVER, skin_layout::kLoginForum},
};

}  // namespace

CFormLogin::CFormLogin(ILauncherHost& host) : m_host(host) {}

CFormLogin::~CFormLogin() = default;

bool CFormLogin::Init() {
    CreateSkinnedWindow(*this, m_host);
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0x7F30FF7F) | 0x000A0000);
    LONG ex = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE,
                   (ex & ~0x181) | WS_EX_LAYERED | (KeepOnTop() ? WS_EX_TOPMOST : 0));
    // Every pixel in the key colour is a hole, to the eye and to the mouse: the backdrop
    // underneath shows and takes the clicks there.
    SetLayeredWindowAttributes(m_hWnd, kKeyColour, 0, LWA_COLORKEY);

    // The page starts loading as soon as the window exists; the skin is decoded and composed
    // while it loads.
    m_view.Create(L"about:blank", skin_layout::kLoginViewHidden, m_hWnd);
    m_view.notifications.Subscribe(this, &CFormLogin::OnWebNotify);
    m_view.blockNewWindows = true;
    LoadLoginPage();
    m_view.FocusDocument();

    AddControl(&m_imgBack);
    AddSkinButtons(*this, m_host, kButtons);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);

    m_lblStatus.SetParentWnd(m_hWnd);
    m_lblStatus.SetTextColor(RGB(255, 255, 0), false);
    m_lblStatus.SetUnderline(1, false);
    m_lblStatus.SetCursor(hand);
    AddControl(&m_lblStatus);
    // At the scale of the monitor under the pointer, where the pair will open.
    ApplyScale(PairScale(m_hWnd));
    DescribeLoginControls(*this);
    return true;
}

void CFormLogin::ApplyScale(double scale) {
    CVelForm::ApplyScale(scale);
    ResizeForScale(*this, skin_layout::kPairSize, scale);
    m_imgBack.LoadFromResource(IDB_LOGIN_BACK, m_host.Instance(), scale);
    m_imgBack.SetRect(
        ScaleRect(RECT{0, 0, skin_layout::kPairSize.cx, skin_layout::kPairSize.cy}, scale));
    ScaleSkinButtons(*this, m_host, kButtons, scale);
    PlaceStatus(m_bUpgradeFailedShown ? skin_layout::kStatusBelowPage : skin_layout::kStatus);
    m_lblStatus.SetFontSize(ScaleLength(skin_layout::kStatusFontHeight, scale), false);
    if (m_bPageShown) PlaceView();
    m_view.SetZoom(scale);
    // Everything drawn before was drawn at the old scale.
    RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | (IsWindowVisible(m_hWnd) ? RDW_UPDATENOW : 0));
}

void CFormLogin::PlaceStatus(const RECT& logical) {
    m_lblStatus.SetRect(ScaleRect(logical, m_scale));
}

void CFormLogin::PlaceView() {
    const RECT v = ScaleRect(skin_layout::kLoginView, m_scale);
    MoveWindow(m_view.GetHwnd(), v.left, v.top, v.right - v.left, v.bottom - v.top, FALSE);
}

double PairScale(HWND hwnd) {
    return WindowScaleFor(hwnd, skin_layout::kPairSize, WorkAreaAtPointer());
}

bool CFormLogin::CreateHiddenWindow() {
    if (!CreateSkinnedWindow(*this, m_host)) return false;
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & 0x7F30FF7F) | 0x000A0000);
    LONG exStyle = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, (exStyle & ~0x40101) | WS_EX_TOOLWINDOW);
    return true;
}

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
        case WM_UPGRADEPROGRESS:
            ShowUpgradeProgress(static_cast<int>(wParam));
            return 0;
        case WM_UPGRADEENDED:
            EndUpgradeProgress();
            return 0;
        case WM_FIRSTPAGEDEADLINE:
            OnFirstPageDeadline(wParam);
            return 0;
        case WM_CONFIRMEXIT:
            if (!ConfirmExit()) return 0;
            PostQuitMessage(0);
            Destroy();
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool CFormLogin::OnLButtonDown(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    if (hit == &m_imgBack) {
        // Dragging the page background moves the window; the backdrop follows through the
        // filter's button-down handling.
        SendMessageW(m_hWnd, WM_SYSCOMMAND, 0xF011, 0);
        return true;
    }
    return hit->OnLButtonDown(flags, point);
}

bool CFormLogin::OnLButtonUp(UINT flags, POINT point) {
    CVelBaseControl* hit = HitTest(point);
    if (hit == nullptr) return false;
    hit->OnLButtonUp(flags, point);
    return OnControlClicked(hit);
}

bool CFormLogin::OnControlClicked(CVelBaseControl* hit) {
    if (hit == &m_btnMin) {
        ShowWindow(m_host.Backdrop().GetHwnd(), SW_MINIMIZE);
        return true;
    }
    if (hit == &m_btnClose) {
        if (!ConfirmExit()) return false;
        Destroy();
        return true;
    }
    if (OpenLinkButtonPage(hit, CLinkButtons{&m_btnService, &m_btnPay, &m_btnHome, &m_btnForum},
                           m_host))
        return true;
    if (hit == &m_lblStatus) {
        OnStatusClicked();
        return true;
    }
    return false;
}

void CFormLogin::OnStatusClicked() {
    // While the installer downloads the label is its cancel; the download task ends as
    // stopped and the page comes back.
    if (m_bUpgrading) {
        m_host.CancelUpgrade();
        m_lblStatus.SetText(kUpgradeCancellingText, true);
        m_lblStatus.SetClickable(false);
        return;
    }
    // Only an error text makes the label a retry link.
    if (!Contains(m_lblStatus.GetText(), L"异常")) return;
    m_bRetrying = true;
    LoadLoginPage();
    m_lblStatus.SetText(kRetryingText, true);
    m_lblStatus.SetClickable(false);
}

BOOL CFormLogin::PreTranslateMessage(MSG* pMsg) {
    const UINT msg = pMsg->message;
    if (msg >= WM_KEYFIRST && msg <= 0x109) {
        const WPARAM key = pMsg->wParam;
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool editing = control && (key == 'C' || key == 'V' || key == 'X' || key == 'Z');
        const bool special = key == VK_TAB || key == VK_RETURN || key == VK_DELETE;
        // The page gets the keys it needs first (editing shortcuts, field navigation); the
        // rest is dispatched normally.
        if (msg == WM_KEYUP || editing || special)
            return m_view.PreTranslateMessage(pMsg) != 0 || TabLeftPage(*pMsg, m_view.GetHwnd());
        return FALSE;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
        POINT origin = {0, 0};
        ClientToScreen(m_hWnd, &origin);
        SetWindowPos(m_host.Backdrop().GetHwnd(), nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE);
    }
    return FALSE;
}

void CFormLogin::OnWebNotify(UINT code, WPARAM wParam, LPARAM) {
    switch (code) {
        case WN_BEFORE_NAVIGATE:
            OnBeforeNavigate();
            break;
        case WN_NAVIGATE_BLOCKED:
            OnNavigateBlocked();
            break;
        case WN_NAVIGATE_COMPLETE:
            // However late, a page that arrives is shown.
            m_firstPageDeadline.Disarm();
            ClearStatusForPage();
            if (m_bPageLost) {
                m_bPageLost = false;
                ShowWindow(m_view.GetHwnd(), SW_SHOW);
                RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                break;
            }
            if (m_bReturnedFromGame) break;
            m_bPageShown = true;
            OnPageShown();
            CenterAndShow(m_host.Backdrop(), m_host, m_bRetrying);
            TakeForeground();
            m_host.OnLoginPageShown();
            break;
        case WN_NAVIGATE_ERROR:
            if (m_bPageLost) {
                m_firstPageDeadline.Disarm();
                ShowPageLost();
                break;
            }
            if (m_bReturnedFromGame) break;
            // The record of the failure, cut to a bounded length.
            WriteIniString(L"Error", L"ErrorUrl", m_view.GetUrl().substr(0, kMaxStoredErrorUrl),
                           L"");
            if (!m_bPageShown) {
                m_firstPageDeadline.Disarm();
                OnFirstPageFailed();
            }
            break;
        case WN_PAGE_ENDED:
            // Behind an open game the page is loaded again when the game ends; during an
            // upgrade's progress the page is not shown anyway.
            if (m_host.GameWindowOpen() || m_bUpgrading) break;
            m_firstPageDeadline.Disarm();
            if (!m_bPageShown) {
                OnFirstPageFailed();
            } else {
                ShowPageLost();
            }
            break;
        case WN_FOCUS_LEFT_PAGE:
            FocusFromPage(wParam != 0);
            break;
        case WN_DOCUMENT_COMPLETE:
            // The page's next document is the next page for a text that waited for one.
            if (m_bUpgradeFailedShown) ClearStatusForPage();
            m_host.OnLoginDocumentComplete();
            break;
        default:
            break;
    }
}

void CFormLogin::OnBeforeNavigate() {
    // Only the login page itself speaks for the player: a frame inside it may be anyone's.
    if (!m_view.topLevelNavigation) return;
    const std::wstring address = m_view.GetUrl();
    // While a game is open its user and server stay what opened it (its pay and service
    // links carry them): a start signal only brings that window to the front.
    if (m_host.GameWindowOpen()) {
        const std::wstring query = SplitWebAddress(address).query;
        if (Contains(query, L"wd_entergame=1") && IsWebAddress(address)) {
            m_view.cancelNavigation = true;
            PostMessageW(m_hWnd, WM_OPENGAME, 0, 0);
        }
        return;
    }
    // The markers are read from the query, which the platform's server sees; a fragment is
    // the page's own business.
    const std::wstring markers = SplitWebAddress(address).query;
    // Everything after the marker, to the end of the query: the page puts the name last.
    std::optional<std::wstring> user;
    const size_t name = markers.find(L"wd_username=");
    if (name != std::wstring::npos) user = markers.substr(name + wcslen(L"wd_username="));
    // The game window loads web pages only; a start signal in any other address is ignored.
    const bool starts = Contains(markers, L"wd_entergame=1") && IsWebAddress(address);
    // Only a start address names the server; any other navigation forgets it.
    m_host.NotePlayer(user, starts ? GetUrlParam(L"wd_server", markers) : std::wstring());
    if (!starts) return;
    // The login page stays where it is; the game opens in its own window.
    m_view.cancelNavigation = true;
    m_host.OpenGame(address);
    PostMessageW(m_hWnd, WM_OPENGAME, 0, 0);
}

void CFormLogin::OnNavigateBlocked() {
    const std::wstring address = m_view.GetUrl();
    const std::wstring qqConnect =
        std::wstring(L"http://") + kQQConnectHost + L"/qqconn/oauth/redirect_to_login.php";
    // The page itself, not an address that merely quotes it.
    if (MatchesWebPrefix(address, qqConnect)) {
        m_view.cancelNavigation = true;
        m_host.OpenQQLogin(address);
        PostMessageW(m_hWnd, WM_OPENQQLOGIN, 0, 0);
        return;
    }
    // Only the player's own click leaves for the external browser; a page that opens
    // addresses by itself gets nothing.
    if (m_view.userGesture) OpenUrl(address);
}

void CFormLogin::OnPageShown() {
    PlaceView();
    ShowCentred();
}

void CFormLogin::OnFirstPageFailed() {
    // Without a page the player would see nothing at all and the launcher would wait
    // off-screen for good: the frame, its buttons and the error text are shown instead.
    m_lblStatus.SetText(kNetworkErrorText, true);
    m_lblStatus.SetClickable(true);
    ShowCentred();
    CenterAndShow(m_host.Backdrop(), m_host, m_bRetrying);
    TakeForeground();
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFormLogin::TakeForeground() {
    // Showing the backdrop last activates it; the login window, where the player types, takes
    // the foreground back, as it does when the game window closes. Without that, a windowing
    // layer that stacks its windows by the keyboard focus (Wine's, with no window manager)
    // leaves the backdrop covering the login window though the system's order has it above.
    SetForegroundWindow(m_hWnd);
    // Where the player types: the page, unless one of the window's controls has the keyboard
    // (or the page is not on show).
    if (FocusedControl() == nullptr) FocusPage(true);
}

bool CFormLogin::ConfirmExit() {
    // The question belongs to the login window and stands on it: the window comes forward
    // first, or the backdrop (asked to close from the taskbar) would stay over it meanwhile.
    TakeForeground();
    return MessageBoxW(m_hWnd, kExitQuestion, kQuestionCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void CFormLogin::ShowCentred() {
    LONG ex = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    // The backdrop carries the taskbar button; the login window gets none.
    SetWindowLongW(m_hWnd, GWL_EXSTYLE,
                   (ex & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW | (KeepOnTop() ? WS_EX_TOPMOST : 0));
    // The monitor under the pointer may have another DPI or work area than the one the pair
    // was made for: both windows take the scale they open at.
    const double scale = PairScale(m_hWnd);
    if (!m_bRetrying && std::fabs(scale - m_scale) > 1e-6) {
        ApplyScale(scale);
        m_host.Backdrop().ApplyScale(scale);
    }
    if (!m_bRetrying) ShowWindow(m_hWnd, SW_HIDE);
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    // Where the backdrop goes too (CenterAndShow): the pair stays one picture.
    const POINT at = CentredPlacement(WorkAreaAtPointer(), client.right - client.left,
                                      client.bottom - client.top,
                                      ScaleRect(skin_layout::kPairCaptionButtons, m_scale));
    SetWindowPos(m_hWnd, KeepOnTop() ? HWND_TOPMOST : HWND_TOP, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_SHOWWINDOW | (m_bRetrying ? SWP_NOMOVE : 0));
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
}

bool CFormLogin::FocusPage(bool) {
    // The page is on show unless it failed, was lost or gave way to an upgrade's progress.
    if (!m_bPageShown || m_bPageLost || m_bUpgrading || !IsWindowVisible(m_view.GetHwnd()))
        return false;
    m_view.FocusDocument();
    return true;
}

void CFormLogin::ReleasePageDuringGame() { m_view.ReleasePage(); }

void CFormLogin::ReturnFromGame() {
    m_bReturnedFromGame = true;
    m_view.Navigate(m_host.GetLoginUrl(), std::string());
}

std::wstring UpgradeProgressText(int percent) {
    return L"更新下载中 " +
           std::to_wstring(percent < 0     ? 0
                           : percent > 100 ? 100
                                           : percent) +
           L"%，点击取消";
}

void CFormLogin::ShowUpgradeProgress(int percent) {
    // A cancel already asked for keeps its text until the download has ended.
    if (m_bUpgrading && m_host.IsUpgradeCancelled()) return;
    if (!m_bUpgrading) {
        m_bUpgrading = true;
        ShowWindow(m_view.GetHwnd(), SW_HIDE);
        m_lblStatus.SetClickable(true);
    }
    m_lblStatus.SetText(UpgradeProgressText(percent), true);
    ShowWindow(m_hWnd, SW_SHOW);
}

void CFormLogin::EndUpgradeProgress() {
    if (m_bUpgrading) {
        m_bUpgrading = false;
        m_lblStatus.SetText(L"", true);
        m_lblStatus.SetClickable(false);
        // Only the player's cancel ends an upgrade quietly; any other end is a failure, and
        // the player is told so beside the page, which comes back.
        if (!m_host.IsUpgradeCancelled()) {
            PlaceStatus(skin_layout::kStatusBelowPage);
            m_lblStatus.SetText(kUpgradeFailedText, true);
            m_bUpgradeFailedShown = true;
        }
        ShowWindow(m_view.GetHwnd(), SW_SHOW);
    }
    ShowWindow(m_hWnd, SW_SHOW);
}

void CFormLogin::ClearStatusForPage() {
    if (m_bUpgrading) return;
    if (m_bUpgradeFailedShown) {
        m_bUpgradeFailedShown = false;
        m_lblStatus.SetText(L"", true);
        PlaceStatus(skin_layout::kStatus);
        const RECT below = ScaleRect(skin_layout::kStatusBelowPage, m_scale);
        RedrawWindow(m_hWnd, &below, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    // The retry's own text goes with the page it waited for.
    if (!m_lblStatus.GetText().empty()) m_lblStatus.SetText(L"", false);
    m_lblStatus.SetClickable(false);
}

void CFormLogin::ShowPageLost() {
    m_bPageLost = true;
    m_bUpgradeFailedShown = false;
    ShowWindow(m_view.GetHwnd(), SW_HIDE);
    PlaceStatus(skin_layout::kStatus);
    m_lblStatus.SetText(kNetworkErrorText, true);
    m_lblStatus.SetClickable(true);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFormLogin::LoadLoginPage() {
    m_view.Navigate(m_host.GetLoginUrl(), std::string());
    // Only while no page has been shown, or the shown one was lost, does a page that never
    // answers leave the player without anything to click.
    if (!m_bPageShown || m_bPageLost)
        m_firstPageDeadline.Arm(m_hWnd, WM_FIRSTPAGEDEADLINE, FirstPageDeadlineMs());
}

void CFormLogin::OnFirstPageDeadline(WPARAM number) {
    if (!m_firstPageDeadline.TakeExpiry(number)) return;
    // As a failed page: the error text and its retry. The navigation goes on; should it
    // still complete, its page is shown.
    if (m_bPageLost) {
        ShowPageLost();
    } else if (!m_bPageShown) {
        OnFirstPageFailed();
    }
}

void CFormLogin::SetFirstPageDeadlineForTesting(uint32_t milliseconds) {
    g_firstPageDeadlineForTesting = milliseconds;
}
