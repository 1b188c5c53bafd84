// The login window: the colour-keyed layer over the backdrop that hosts the platform's login
// page. Only its buttons and its browser are visible; the backdrop's picture shows through
// the rest. It reads the address markers the page navigates to (user name, server, game
// start, QQ login) and its window is the target of the launcher's quit and exit-confirmation
// messages.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"
#include "ui/vel_image.h"
#include "ui/vel_label.h"

class CFormLogin : public CVelForm {
public:
    CFormLogin();
    ~CFormLogin() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonUp(UINT flags, POINT point) override;
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Builds the window and its controls and starts loading the login page.
    virtual bool Init();

    // Only the window, never shown, without controls or page: the run modes that show
    // nothing still need a window to receive the quit message.
    bool CreateHiddenWindow();
    // The game window has closed: the login page is loaded again.
    void ReturnFromGame();
    void OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam);

    CVelImage m_imgBack;
    CVelButton m_btnClose;
    CVelButton m_btnMin;
    CVelButton m_btnHome;
    CVelButton m_btnService;
    CVelButton m_btnPay;
    CVelButton m_btnForum;
    CVelLabel m_lblStatus;
    bool m_bRetrying = false;
    // The address that carried the game-start marker; the router opens the game with it.
    std::wstring m_strGameUrl;
    // The QQ-connect address the page asked for; the router opens the QQ window with it.
    std::wstring m_strQQLoginUrl;
    bool m_bReturnedFromGame = false;
    CBrowserView m_view;

private:
    // The first page is on screen: place the pair centred and show the browser area.
    void OnPageShown();
    void OnBeforeNavigate();
    void OnNavigateBlocked();
    void OnStatusClicked();
};

// The question asked before the launcher quits.
inline constexpr const wchar_t* kExitQuestion = L"此操作将退出游戏，是否继续？";
inline constexpr const wchar_t* kQuestionCaption = L"提示";
