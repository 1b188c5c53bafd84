// The launcher's one application object: it owns the permanent forms, refers to the forms
// opened on demand, holds the settings read at start-up and what the login page told us,
// and is the main loop's message filter. Every message of every launcher window enters
// through its router. The forms reach it through ILauncherHost, the background tasks through
// ILauncherTaskHost and the usage reports through IReportQueue, each handed to them when
// they are made.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "app/message_filter.h"
#include "forms/form_back.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qqlogin.h"
#include "forms/launcher_host.h"
#include "net/task_pool.h"
#include "settings/launcher_settings.h"
#include "telemetry/report_queue.h"
#include "telemetry/usage_stats.h"
#include "update/task_host.h"

class CGlobalModule : public CMessageFilter,
                      public ILauncherHost,
                      public ILauncherTaskHost,
                      public IReportQueue {
public:
    CGlobalModule();
    virtual ~CGlobalModule();
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    // The foreground form's browser sees keyboard (and for some forms mouse) input first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The shared window procedure of the launcher's window class.
    LRESULT RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The instance, title and class every launcher window is created with (the title and
    // class are cut to 99 characters).
    void SetWindowIdentity(HINSTANCE instance, const wchar_t* title, const wchar_t* windowClass);

    // Destroys the windows of the QQ and game forms still open and releases the forms with
    // their browsers. Called once the main loop has ended, while COM is still up.
    void ReleaseOpenForms();
    bool HasOpenForms() const { return !m_gameForms.empty() || !m_qqForms.empty(); }

    // ILauncherHost
    HINSTANCE Instance() const override { return m_hInstance; }
    const wchar_t* WindowClass() const override { return m_szWindowClass; }
    const wchar_t* Title() const override { return m_szTitle; }
    bool KeepOnTop() const override { return m_settings.m_nTopMost == 1; }
    std::wstring GetLoginUrl() const override { return m_settings.m_strLoginUrl; }
    HWND LoginWindow() override { return m_formLogin.GetHwnd(); }
    CVelForm& Backdrop() override { return m_formBack; }
    void BringLoginForward() override;
    bool GameWindowOpen() const override {
        return m_pFormGame != nullptr && IsWindow(m_pFormGame->GetHwnd());
    }
    std::wstring BuildPayUrl() const override;
    std::wstring BuildServiceUrl() const override;
    void NotePlayer(const std::optional<std::wstring>& userName,
                    const std::wstring& serverId) override;
    void OpenGame(const std::wstring& address) override { m_strGameAddress = address; }
    void OpenQQLogin(const std::wstring& address) override { m_strQQAddress = address; }
    void ContinueLogin(const std::wstring& address) override;
    // The login page reports: its first page is on screen (the version check starts), a
    // document finished loading (the activation is reported once per process).
    void OnLoginPageShown() override;
    void OnLoginDocumentComplete() override;
    void CancelUpgrade() override { m_upgradeCancel->store(true); }
    bool IsUpgradeCancelled() const override { return m_upgradeCancel->load(); }

    // ILauncherTaskHost; the posts go to the login window.
    CTaskPool* TaskPool() const override { return m_pTaskPool; }
    std::wstring VersionCheckUrl() const override { return m_settings.m_strVersionCheckUrl; }
    std::wstring VersionDownloadUrl() const override { return m_settings.m_strVersionDownloadUrl; }
    std::shared_ptr<std::atomic<bool>> UpgradeCancel() const override { return m_upgradeCancel; }
    std::wstring LatestVersion() const override { return m_strLatestVersion; }
    void SetLatestVersion(const std::wstring& version) override { m_strLatestVersion = version; }
    HWND NoticeOwner() override { return m_formLogin.GetHwnd(); }
    void PostUpgradeProgress(int percent) override;
    void PostUpgradeEnded() override;
    void PostQuit() override;

    // IReportQueue: on the launcher's tasks, as the report kind of the completion handler.
    bool QueueReport(UsageReport report, const std::wstring& url,
                     const std::wstring& fileName) override;

    CFormBack& FormBack() { return m_formBack; }
    CFormLogin& FormLogin() { return m_formLogin; }
    // The most recent QQ login form (not reset when its window goes) and the current game
    // form (null when no game window exists). Messages are routed to every live form of
    // either kind, not only to these.
    CFormQQLogin* CurrentQQLogin() const { return m_pFormQQLogin; }
    CFormGame* CurrentGame() const { return m_pFormGame; }
    CUsageStats& Stats() { return m_stats; }
    // What the login page told us: the user of its "wd_username=" marker, the server of its
    // "wd_server" parameter, and the addresses the next game and QQ windows open with.
    const std::wstring& UserName() const { return m_strUserName; }
    const std::wstring& ServerId() const { return m_strServerId; }
    const std::wstring& GameAddress() const { return m_strGameAddress; }
    const std::wstring& QQAddress() const { return m_strQQAddress; }

    // Tests only: the settings read at start-up, to change before the windows read them,
    // and another task pool (or none) in place of the module's own, which the test puts
    // back before the module goes.
    LauncherSettings& SettingsForTesting() { return m_settings; }
    void SetTaskPoolForTesting(CTaskPool* pool) { m_pTaskPool = pool; }

private:
    void OpenGameWindow();
    void OpenQQLoginWindow();
    void OnGameWindowDestroyed();
    // The form of that window among the on-demand forms, the newest first; null when none.
    CFormQQLogin* FindQQForm(HWND hwnd) const;
    CFormGame* FindGameForm(HWND hwnd) const;

    CGlobalModule* m_previous;  // the module that was current before this one
    LauncherSettings m_settings;
    HINSTANCE m_hInstance = nullptr;
    wchar_t m_szTitle[100] = {};
    wchar_t m_szWindowClass[100] = {};
    CFormBack m_formBack;
    CFormLogin m_formLogin;
    CFormQQLogin* m_pFormQQLogin = nullptr;
    CFormGame* m_pFormGame = nullptr;
    // Background downloads; null when it could not be allocated, and then nothing is queued.
    CTaskPool* m_pTaskPool = nullptr;
    CUsageStats m_stats;
    bool m_bCrashReportsSent = false;
    std::wstring m_strLatestVersion;
    std::shared_ptr<std::atomic<bool>> m_upgradeCancel = std::make_shared<std::atomic<bool>>(false);
    std::wstring m_strUserName;
    std::wstring m_strServerId;
    std::wstring m_strGameAddress;
    std::wstring m_strQQAddress;
    // The forms opened on demand. A form must outlive its window, and a window is destroyed
    // from inside its own messages, so a form is released only when the next one of its kind
    // opens (its window long gone by then) or with the module.
    std::vector<std::unique_ptr<CFormGame>> m_gameForms;
    std::vector<std::unique_ptr<CFormQQLogin>> m_qqForms;
};

// The current application object: the launcher's one static instance, or the one a test
// has constructed most recently.
CGlobalModule& GlobalModule();

// The window procedure registered for the launcher's window class.
LRESULT CALLBACK LauncherWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
