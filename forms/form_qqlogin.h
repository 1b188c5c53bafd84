// The QQ login window: a small fixed-size window for the QQ authorisation pages. When its page
// reaches the platform's login-completion address, the login window's browser takes over from
// there and this window closes.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/launcher_host.h"
#include "forms/skin_layout.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"
#include "ui/vel_image.h"
#include "ui/vel_label.h"

class CFormQQLogin : public CVelForm {
public:
    explicit CFormQQLogin(ILauncherHost& host);
    ~CFormQQLogin() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonUp(UINT flags, POINT point) override;
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Its name for assistive technology (form_window_names.cpp).
    std::wstring AccessibleWindowName() override;
    virtual bool Init(const std::wstring& address);

    bool ShowCentered();
    // The window, its art, its title's text and its page at scale.
    void ApplyScale(double scale) override;
    SIZE LogicalSize() const override { return skin_layout::kQQSize; }
    void OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam);

    CVelImage m_imgBack;
    CVelImage m_imgLeft;
    CVelImage m_imgRight;
    CVelImage m_imgBottom;
    CVelButton m_btnClose;
    CVelLabel m_lblTitle;
    CBrowserView m_view;

protected:
    bool OnControlClicked(CVelBaseControl* control) override;
    bool FocusPage(bool forward) override;

private:
    void LayoutControls();

    ILauncherHost& m_host;
};
