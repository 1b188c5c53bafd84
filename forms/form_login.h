// The login window: the colour-keyed layer over the backdrop that hosts the platform's login
// page. Only its buttons and its browser are visible; the backdrop's picture shows through
// the rest. It reads the address markers the page navigates to (user name, server, game
// start, QQ login) and its window is the target of the launcher's quit and exit-confirmation
// messages.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/launcher_host.h"
#include "forms/page_deadline.h"
#include "forms/skin_layout.h"
#include "forms/status_label.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"
#include "ui/vel_image.h"
#include "ui/vel_label.h"

class CFormLogin : public CVelForm {
public:
    explicit CFormLogin(ILauncherHost& host);
    ~CFormLogin() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonUp(UINT flags, POINT point) override;
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Lays the window, its art, its text and its page out at scale.
    void ApplyScale(double scale) override;
    SIZE LogicalSize() const override { return skin_layout::kPairSize; }
    // Its name for assistive technology (form_window_names.cpp).
    std::wstring AccessibleWindowName() override;
    // Builds the window and its controls and starts loading the login page.
    virtual bool Init();

    // Only the window, never shown, without controls or page: the run modes that show
    // nothing still need a window to receive the quit message.
    bool CreateHiddenWindow();
    // The game window has opened: the hidden login page's process is not kept meanwhile.
    void ReleasePageDuringGame();
    // The game window has closed: the login page is loaded again.
    void ReturnFromGame();
    void OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam);
    // The login window takes the foreground, in front of the backdrop: every path that shows
    // the pair or brings it back ends so.
    void TakeForeground();

    CVelImage m_imgBack;
    CVelButton m_btnClose;
    CVelButton m_btnMin;
    CVelButton m_btnHome;
    CVelButton m_btnService;
    CVelButton m_btnPay;
    CVelButton m_btnForum;
    CStatusLabel m_lblStatus;
    bool m_bRetrying = false;
    // The installer downloads: the status label shows its progress where the page was.
    bool m_bUpgrading = false;
    bool m_bReturnedFromGame = false;
    // Set once a page of the login view has been shown.
    bool m_bPageShown = false;
    CBrowserView m_view;

    // How long the first page may take (from its navigation) before it counts as failed.
    static constexpr uint32_t kFirstPageDeadlineMs = 15000;
    // Tests shorten the limit (0: the constant again).
    static void SetFirstPageDeadlineForTesting(uint32_t milliseconds);

protected:
    bool OnControlClicked(CVelBaseControl* control) override;
    bool FocusPage(bool forward) override;

private:
    bool KeepOnTop() const { return m_host.KeepOnTop(); }
    // The first page is on screen: place the pair centred and show the browser area.
    void OnPageShown();
    // The first page could not be loaded: the pair is shown with the error text, which the
    // player clicks to try again.
    void OnFirstPageFailed();
    // This window centred in the work area and shown (kept where it is while retrying); the
    // callers place the backdrop with it.
    void ShowCentred();
    // Asks the exit question; true when the player answers yes.
    bool ConfirmExit();
    void OnBeforeNavigate();
    void OnNavigateBlocked();
    void OnStatusClicked();
    // The installer's download has reached percent: the page gives way to the progress text
    // (a click on it cancels).
    void ShowUpgradeProgress(int percent);
    // The upgrade does not go on: the page and the window come back.
    void EndUpgradeProgress();
    // A page of the login view is shown: a status text that waited for it goes.
    void ClearStatusForPage();
    // The page's process ended or its reload failed after a page had been shown: the page
    // gives way to the error text, whose click loads the login address again.
    void ShowPageLost();
    // Navigates to the login address with the first page's time limit armed.
    void LoadLoginPage();
    // The status label at a logical rectangle, and the page at its place, at the scale.
    void PlaceStatus(const RECT& logical);
    void PlaceView();
    void OnFirstPageDeadline(WPARAM number);

    // The shown page was lost; the next page that completes brings the view back.
    bool m_bPageLost = false;
    // The status label shows the failed upgrade's text, below the page.
    bool m_bUpgradeFailedShown = false;
    CPageDeadline m_firstPageDeadline;

    ILauncherHost& m_host;
};

// The scale of the login pair (either window of it): the window's DPI scale, shrunk to fit the
// work area of the monitor under the pointer.
double PairScale(HWND hwnd);

// The status label while the installer downloads, and after the player cancelled.
std::wstring UpgradeProgressText(int percent);
inline constexpr const wchar_t* kUpgradeCancellingText = L"正在取消更新...";
// The status label's text once an upgrade has failed; the next page clears it.
inline constexpr const wchar_t* kUpgradeFailedText = L"更新失败，请稍后重试";

// The status label's text when the first page failed; "异常" makes the label a retry link.
inline constexpr const wchar_t* kNetworkErrorText = L"网络连接异常，点击重试";
inline constexpr const wchar_t* kRetryingText = L"正在检测您的网络环境，请稍后...";
// At most this much of a failing address is kept in the settings file, which has a size
// limit of its own: a page that fails with an address of any length cannot fill it.
inline constexpr size_t kMaxStoredErrorUrl = 2048;

// The question asked before the launcher quits.
inline constexpr const wchar_t* kExitQuestion = L"此操作将退出游戏，是否继续？";
inline constexpr const wchar_t* kQuestionCaption = L"提示";
