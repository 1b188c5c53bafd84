#include "app/global_module.h"

#include <cwchar>
#include <new>

#include "app/crash_on_purpose.h"
#include "forms/messages.h"
#include "forms/skin_layout.h"
#include "settings/endpoints.h"
#include "telemetry/active_count.h"
#include "telemetry/crash_reports.h"
#include "ui/form_accessibility.h"
#include "update/launcher_tasks.h"

namespace {

CGlobalModule* g_current = nullptr;

// The page text with the server for the first placeholder and the user for the second,
// both inserted as they are.
std::wstring BuildUserLink(const wchar_t* path, const std::wstring& serverId,
                           const std::wstring& userName) {
    std::wstring link = std::wstring(L"http://") + kPlatformWebHost + path;
    const std::wstring placeholder = L"%s";
    size_t first = link.find(placeholder);
    link.replace(first, placeholder.size(), serverId);
    size_t second = link.find(placeholder, first + serverId.size());
    link.replace(second, placeholder.size(), userName);
    return link;
}

}  // namespace

CGlobalModule& GlobalModule() { return *g_current; }

LRESULT CALLBACK LauncherWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return GlobalModule().RouteMessage(hwnd, msg, wParam, lParam);
}

CGlobalModule::CGlobalModule()
    : m_previous(g_current), m_formBack(*this), m_formLogin(*this), m_stats(*this) {
    g_current = this;
    // Settings are read, the start counted and the login address built before any window or
    // worker thread exists.
    LoadLauncherSettings(m_settings);
    // Its threads start with the first task.
    m_pTaskPool = new (std::nothrow) CTaskPool();
}

CGlobalModule::~CGlobalModule() {
    // First, so that no worker's completion still reaches this object.
    if (m_pTaskPool != nullptr) {
        m_pTaskPool->StopAll();
        delete m_pTaskPool;
        m_pTaskPool = nullptr;
    }
    g_current = m_previous;
}

BOOL CGlobalModule::PreTranslateMessage(MSG* pMsg) {
    // Only the foreground form's browser sees input first; the backdrop is never asked.
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return FALSE;
    CFormQQLogin* qq = FindQQForm(foreground);
    if (qq != nullptr && qq->PreTranslateMessage(pMsg)) return TRUE;
    HWND login = m_formLogin.GetHwnd();
    if (IsWindowVisible(login) && login == foreground && m_formLogin.PreTranslateMessage(pMsg))
        return TRUE;
    CFormGame* game = FindGameForm(foreground);
    if (game != nullptr && game->PreTranslateMessage(pMsg)) return TRUE;
    return FALSE;
}

void CGlobalModule::OnLoginPageShown() { StartVersionCheck(*this); }

void CGlobalModule::OnLoginDocumentComplete() {
    m_stats.SendActiveReport();  // queued once per process
    // Once per process as well: the crash records of earlier runs, now that the machine id
    // a record of this run would carry is known.
    if (!m_bCrashReportsSent) {
        m_bCrashReportsSent = true;
        SendCrashReports(m_pTaskPool, static_cast<int>(TaskKind::CrashReport));
        CrashOnPurposeIfAsked();
    }
    if (!IsActiveCounted()) SetActiveCounted();
}

LRESULT CGlobalModule::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The game-start message opens the game whatever window it was posted to, and goes to no
    // form; the QQ message opens its window and is then delivered as usual.
    if (msg == WM_OPENGAME) {
        OpenGameWindow();
        return 0;
    }
    if (msg == WM_OPENQQLOGIN) OpenQQLoginWindow();
    if (hwnd == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // An assistive program asks for a form's controls: the answer is the window procedure's
    // result itself, which a form's own procedure (handled or not) cannot give.
    if (msg == WM_GETOBJECT && CVelForm::FromWindow(hwnd) != nullptr)
        return AnswerAccessibleObject(hwnd, wParam, lParam);
    // Window tests in a fixed order; a window belongs to at most one form. Every live QQ or
    // game form gets its own messages, also when a newer form of its kind has opened since.
    if (CFormQQLogin* qq = FindQQForm(hwnd)) return qq->WindowProc(hwnd, msg, wParam, lParam);
    if (hwnd == m_formLogin.GetHwnd()) return m_formLogin.WindowProc(hwnd, msg, wParam, lParam);
    if (hwnd == m_formBack.GetHwnd()) return m_formBack.WindowProc(hwnd, msg, wParam, lParam);
    if (CFormGame* game = FindGameForm(hwnd)) {
        if (msg != WM_DESTROY) return game->WindowProc(hwnd, msg, wParam, lParam);
        // Only the current game's end brings the login pair back.
        if (game == m_pFormGame)
            OnGameWindowDestroyed();
        else
            game->RemoveTrayIcon();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void CGlobalModule::OpenGameWindow() {
    // One game window at a time: a start signal while one is open (a page that signals
    // again, or twice before the loop ran) brings that window to the front.
    if (m_pFormGame != nullptr && IsWindow(m_pFormGame->GetHwnd())) {
        m_pFormGame->BringToFront();
        return;
    }
    // Forms whose windows are gone can go now; the current one (if any) stays alive.
    std::erase_if(m_gameForms, [this](const std::unique_ptr<CFormGame>& f) {
        return f.get() != m_pFormGame && !IsWindow(f->GetHwnd());
    });
    m_gameForms.push_back(std::make_unique<CFormGame>(*this));
    m_pFormGame = m_gameForms.back().get();
    m_pFormGame->SetRect(RECT{0, 0, skin_layout::kGameSize.cx, skin_layout::kGameSize.cy});
    m_pFormGame->Init(m_strGameAddress);
    m_pFormGame->Maximize();
    ShowWindow(m_formLogin.GetHwnd(), SW_HIDE);
    ShowWindow(m_formBack.GetHwnd(), SW_HIDE);
    // The player goes on in the game window: it takes the foreground and its page the keys.
    m_pFormGame->BringToFront();
    // The return loads the login page again anyway: its process would only hold memory.
    m_formLogin.ReleasePageDuringGame();
}

void CGlobalModule::BringLoginForward() {
    if (IsWindowVisible(m_formLogin.GetHwnd())) m_formLogin.TakeForeground();
}

void CGlobalModule::OpenQQLoginWindow() {
    std::erase_if(m_qqForms, [this](const std::unique_ptr<CFormQQLogin>& f) {
        return f.get() != m_pFormQQLogin && !IsWindow(f->GetHwnd());
    });
    m_qqForms.push_back(std::make_unique<CFormQQLogin>(*this));
    m_pFormQQLogin = m_qqForms.back().get();
    m_pFormQQLogin->SetRect(RECT{0, 0, skin_layout::kQQSize.cx, skin_layout::kQQSize.cy});
    m_pFormQQLogin->Init(m_strQQAddress);
    m_pFormQQLogin->ShowCentered();
}

CFormQQLogin* CGlobalModule::FindQQForm(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    for (auto it = m_qqForms.rbegin(); it != m_qqForms.rend(); ++it)
        if ((*it)->GetHwnd() == hwnd) return it->get();
    return nullptr;
}

CFormGame* CGlobalModule::FindGameForm(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    for (auto it = m_gameForms.rbegin(); it != m_gameForms.rend(); ++it)
        if ((*it)->GetHwnd() == hwnd) return it->get();
    return nullptr;
}

void CGlobalModule::ReleaseOpenForms() {
    // No current form any more: a game window destroyed now is only released, it does not
    // bring the login pair back.
    m_pFormGame = nullptr;
    m_pFormQQLogin = nullptr;
    for (const auto& game : m_gameForms) {
        game->RemoveTrayIcon();
        if (IsWindow(game->GetHwnd())) DestroyWindow(game->GetHwnd());
    }
    for (const auto& qq : m_qqForms)
        if (IsWindow(qq->GetHwnd())) DestroyWindow(qq->GetHwnd());
    m_gameForms.clear();
    m_qqForms.clear();
}

void CGlobalModule::OnGameWindowDestroyed() {
    CFormGame* game = m_pFormGame;
    m_pFormGame = nullptr;
    game->RemoveTrayIcon();
    m_formLogin.ReturnFromGame();
    HWND back = m_formBack.GetHwnd();
    HWND login = m_formLogin.GetHwnd();
    SetWindowPos(back, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    // Shown again without being activated by the show itself; the login window then takes
    // the foreground.
    ShowWindow(back, SW_SHOWNA);
    ShowWindow(login, SW_SHOWNA);
    m_formLogin.TakeForeground();
    RECT area = m_formLogin.GetRect();
    RedrawWindow(login, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::wstring CGlobalModule::BuildPayUrl() const {
    return BuildUserLink(L"/action/redirect_pay.php?gid=1076&sid=%s&uid=%s&role_id=", m_strServerId,
                         m_strUserName);
}

std::wstring CGlobalModule::BuildServiceUrl() const {
    return BuildUserLink(L"/action/redirect_kf.php?gid=1076&sid=%s&uid=%s&role_id=", m_strServerId,
                         m_strUserName);
}

void CGlobalModule::SetWindowIdentity(HINSTANCE instance, const wchar_t* title,
                                      const wchar_t* windowClass) {
    m_hInstance = instance;
    std::wcsncpy(m_szTitle, title, 99);
    std::wcsncpy(m_szWindowClass, windowClass, 99);
}

void CGlobalModule::NotePlayer(const std::optional<std::wstring>& userName,
                               const std::wstring& serverId) {
    if (userName) m_strUserName = *userName;
    m_strServerId = serverId;
}

void CGlobalModule::ContinueLogin(const std::wstring& address) {
    m_formLogin.m_view.Navigate(address, std::string());
}

void CGlobalModule::PostUpgradeProgress(int percent) {
    PostMessageW(m_formLogin.GetHwnd(), WM_UPGRADEPROGRESS, static_cast<WPARAM>(percent), 0);
}

void CGlobalModule::PostUpgradeEnded() {
    PostMessageW(m_formLogin.GetHwnd(), WM_UPGRADEENDED, 0, 0);
}

void CGlobalModule::PostQuit() { PostMessageW(m_formLogin.GetHwnd(), WM_QUITAPP, 0, 0); }

bool CGlobalModule::QueueReport(UsageReport report, const std::wstring& url,
                                const std::wstring& fileName) {
    const TaskKind kind = report == UsageReport::Install     ? TaskKind::InstallReport
                          : report == UsageReport::Uninstall ? TaskKind::UninstallReport
                                                             : TaskKind::ActiveReport;
    return QueueTempDownload(*this, url, kind, fileName);
}
