// The launcher's one application object: it owns the permanent forms, refers to the forms
// opened on demand, holds the settings read at start-up and what the login page told us,
// and is the main loop's message filter. Every message of every launcher window enters
// through its router.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/message_filter.h"
#include "forms/form_back.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qqlogin.h"
#include "net/task_pool.h"
#include "platform/win32.h"
#include "settings/launcher_settings.h"
#include "telemetry/usage_stats.h"

// The settings read at start-up (m_strLoginUrl, m_nTopMost, ...) are its members through
// LauncherSettings.
class CGlobalModule : public CMessageFilter, public LauncherSettings {
public:
    CGlobalModule();
    virtual ~CGlobalModule();
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    // The foreground form's browser sees keyboard (and for some forms mouse) input first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The shared window procedure of the launcher's window class.
    LRESULT RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    std::wstring GetLoginUrl() const { return m_strLoginUrl; }
    // Pay and customer-service pages for the current user and server.
    std::wstring BuildPayUrl() const;
    std::wstring BuildServiceUrl() const;

    // The login page reports: its first page is on screen (the version check starts), a
    // document finished loading (the activation is reported once per process).
    void OnLoginPageShown();
    void OnLoginDocumentComplete();

    // Destroys the windows of the QQ and game forms still open and releases the forms with
    // their browsers. Called once the main loop has ended, while COM is still up.
    void ReleaseOpenForms();
    bool HasOpenForms() const { return !m_gameForms.empty() || !m_qqForms.empty(); }

    HINSTANCE m_hInstance = nullptr;
    wchar_t m_szTitle[100] = {};
    wchar_t m_szWindowClass[100] = {};
    CFormBack m_formBack;
    CFormLogin m_formLogin;
    // The most recent QQ login form (not reset when its window goes) and the current game
    // form (null when no game window exists). Messages are routed to every live form of
    // either kind, not only to these.
    CFormQQLogin* m_pFormQQLogin = nullptr;
    CFormGame* m_pFormGame = nullptr;
    // Background downloads; null when it could not be allocated, and then nothing is queued.
    CTaskPool* m_pTaskPool = nullptr;
    CUsageStats m_stats;
    bool m_bCrashReportsSent = false;
    // "currentversion" of the last version file read; touched on worker threads only.
    std::wstring m_strLatestVersion;
    // Set by the player's cancel while the installer downloads; the download task holds it.
    std::shared_ptr<std::atomic<bool>> m_upgradeCancel = std::make_shared<std::atomic<bool>>(false);
    std::wstring m_strUserName;  // from the page's "wd_username=" marker
    std::wstring m_strServerId;  // from the page's "wd_server" parameter

private:
    void OpenGameWindow();
    void OpenQQLoginWindow();
    void OnGameWindowDestroyed();
    // The form of that window among the on-demand forms, the newest first; null when none.
    CFormQQLogin* FindQQForm(HWND hwnd) const;
    CFormGame* FindGameForm(HWND hwnd) const;

    CGlobalModule* m_previous;  // the module that was current before this one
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
