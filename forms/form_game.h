// The game window: an ordinary popup with its own title strip (picture, logo, page title,
// window buttons, settings menu, link buttons) over an embedded browser that shows the game.
// It opens covering the work area and toggles with a centred 1250 x 700 window; it can hide
// into the notification area.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "browser/browser_view.h"
#include "forms/launcher_host.h"
#include "forms/skin_layout.h"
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
    // Its name for assistive technology (form_window_names.cpp).
    std::wstring AccessibleWindowName() override;
    // Builds the window and its controls and starts loading the game address.
    virtual bool Init(const std::wstring& address);

    // The window's art, text, strip and page at scale (its restored size too).
    void ApplyScale(double scale) override;
    SIZE LogicalSize() const override { return skin_layout::kGameSize; }
    void OnDpiChanged(UINT dpi, const RECT& suggested) override;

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
    // Shown instead of the page when the page's process keeps ending; a click reloads.
    CVelLabel m_lblPageError;
    CBrowserView m_view;

    // A page process that ends again within this time of the last end is not reloaded by
    // itself: the player is asked to.
    static constexpr uint64_t kPageEndedAgainMs = 60000;
    // Milliseconds of a monotonic clock; tests replace it to step through time.
    void SetClockForTesting(std::function<uint64_t()> clock) { m_clock = std::move(clock); }

protected:
    bool OnControlClicked(CVelBaseControl* control) override;
    bool FocusPage(bool forward) override;

private:
    void LayoutControls();
    void NameTheToggle();
    // Tracks the popup of a menu resource and returns the chosen command; 0 when nothing was
    // chosen or the menu is missing. autoRunCheck, when given, sets the autorun item's mark.
    UINT TrackMenu(int menuId, POINT screen, const bool* autoRunCheck);
    void DeleteTrayIcon();
    void OnPageEnded();
    void ReloadGame();
    void PlacePageError();

    ILauncherHost& m_host;
    NOTIFYICONDATAW m_nid;
    bool m_bTrayIconShown = false;
    bool m_bMaximized = false;
    std::wstring m_strAddress;  // the game address the window opened with
    std::function<uint64_t()> m_clock;
    bool m_bPageEnded = false;  // the page's process has ended at least once
    uint64_t m_lastPageEndMs = 0;
    bool m_bPageErrorShown = false;
};

inline constexpr const wchar_t* kGamePageErrorText = L"游戏页面异常，点击重新加载";

inline constexpr const wchar_t* kGameExitQuestion = L"正在游戏中，确认退出？";
