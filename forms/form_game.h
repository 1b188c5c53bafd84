// The game window: an ordinary popup with its own title strip (picture, logo, page title,
// window buttons, settings menu, link buttons) over an embedded browser that shows the game.
// It opens covering the work area and toggles with a centred 1250 x 700 window; it can hide
// into the notification area.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/launcher_host.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"
#include "ui/vel_image.h"
#include "ui/vel_label.h"

class CFormGame : public CVelForm {
public:
    explicit CFormGame(ILauncherHost& host);
    ~CFormGame() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonUp(UINT flags, POINT point) override;
    bool OnLButtonDblClk(UINT flags, POINT point) override;
    bool CanClose() override;
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Builds the window and its controls and starts loading the game address.
    virtual bool Init(const std::wstring& address);

    bool Maximize();
    bool Restore();
    // Shows the window again (from the tray or minimised) and puts it in front.
    void BringToFront();
    void OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam);

    // The notification-area icon and the two menus.
    void AddTrayIcon(HICON icon);
    bool RemoveTrayIcon();
    void HideToTray();
    void OnTrayNotify(LPARAM mouseMessage);
    bool ShowTrayMenu();
    bool ShowSettingsMenu();

    bool IsMaximized() const { return m_bMaximized; }
    bool IsTrayIconShown() const { return m_bTrayIconShown; }

    CVelImage m_imgBack;
    CVelButton m_btnClose;
    CVelButton m_btnMin;
    CVelButton m_btnMaxRestore;
    CVelButton m_btnTray;
    CVelButton m_btnSettings;
    CVelButton m_btnForum;
    CVelButton m_btnHome;
    CVelButton m_btnPay;
    CVelButton m_btnService;
    CVelImage m_imgLogo;
    CVelLabel m_lblTitle;
    CBrowserView m_view;

private:
    void LayoutControls();
    // Tracks the popup of a menu resource and returns the chosen command; 0 when nothing was
    // chosen or the menu is missing. autoRunCheck, when given, sets the autorun item's mark.
    UINT TrackMenu(int menuId, POINT screen, const bool* autoRunCheck);
    void DeleteTrayIcon();

    ILauncherHost& m_host;
    NOTIFYICONDATAW m_nid;
    bool m_bTrayIconShown = false;
    bool m_bMaximized = false;
};

inline constexpr const wchar_t* kGameExitQuestion = L"正在游戏中，确认退出？";
