// A borderless top-level window that owns an ordered list of controls: it paints them first
// to last, hit-tests them last to first, and turns window messages into its own virtual
// operations. Concrete windows derive from it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/accessible_controls.h"
#include "ui/vel_base_control.h"

// Posted to a form's window by the accessibility layer: lParam is the control whose default
// action (a click) an assistive program asked for.
inline constexpr UINT WM_VELACTIVATE = WM_USER + 300;

class CVelForm : public CVelBaseControl, public IAccessibleControls {
public:
    CVelForm();
    ~CVelForm() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnMouseMove(UINT flags, POINT point) override;
    void Paint(HDC dc) override;

    // Gives the control the form's current window as its parent and appends it (on top).
    virtual bool AddControl(CVelBaseControl* control);
    virtual bool OnMouseLeave(UINT flags, POINT point);
    virtual bool OnMouseHover(UINT flags, POINT point);
    virtual bool CanClose();
    virtual void TrackMouse();
    // Creates the window once, WS_POPUP at the form's rectangle (right and bottom are the size).
    virtual bool Create(LPCWSTR className, LPCWSTR windowName, HINSTANCE instance);
    virtual bool CenterShow(int showCommand);
    virtual bool Destroy();
    virtual HWND GetHwnd();
    // 0: handled; 1: not handled (the caller does its own handling, then DefWindowProcW).
    virtual LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The control on top at the point (half-open rectangles), or null.
    CVelBaseControl* HitTest(POINT point);

    bool IsTracking() const { return m_bTracking; }
    const std::vector<CVelBaseControl*>& Controls() const { return m_controls; }

    // Device pixels per logical unit of the skin (window_scale.h); 1 until the form sets one.
    double Scale() const { return m_scale; }
    // Draws the form at another scale: the form resizes its window, lays its controls out and
    // reloads its art and fonts for it. The base only records the scale.
    virtual void ApplyScale(double scale);
    // The window's size at scale 1.
    virtual SIZE LogicalSize() const;
    // The window has moved to a monitor of another DPI (WM_DPICHANGED): drawn at the new DPI,
    // shrunk to fit that monitor's work area, at the corner the system suggests.
    virtual void OnDpiChanged(UINT dpi, const RECT& suggested);
    // --- Keyboard focus among the form's own controls and what a click does ---
    // The control with the keyboard focus, or null (the page or nothing of the form has it).
    CVelBaseControl* FocusedControl() const { return m_focused; }
    // Moves the focus (and its mark) to control, null for none, and tells the change hook.
    // A control that is not the form's, or cannot take the focus now, is refused.
    bool SetFocusedControl(CVelBaseControl* control);
    // Does what a click on the control does; the keyboard (Enter, Space) and assistive
    // technology's default action come here. False when the click means nothing.
    bool Activate(CVelBaseControl* control);
    // The order Tab visits the controls in (the form's control table sets it); only the
    // focusable ones at the moment are visited.
    void SetTabOrder(std::vector<CVelBaseControl*> order) { m_tabOrder = std::move(order); }
    const std::vector<CVelBaseControl*>& TabOrder() const { return m_tabOrder; }
    // The focusable control after from in Tab order (before it when backwards), or null past
    // the end; from null starts at the first (the last when backwards).
    CVelBaseControl* NextInTabOrder(CVelBaseControl* from, bool forward);
    // Tab (or Shift+Tab) at the form itself: the next control, past the end the page (when
    // the form has one on show) and then the controls again.
    void MoveFocus(bool forward);
    // The keyboard has left the form's page at its end (forward) or its start: the first or
    // the last control takes the focus.
    void FocusFromPage(bool forward);
    // A key pressed while the form's window itself has the keyboard focus; true when used.
    virtual bool OnKeyDown(WPARAM key);
    // For PreTranslateMessage, after the page (whose window is page) has had the message: a
    // Tab it did not take has gone past its end, and the form's controls come next. True
    // when the message was used so.
    bool TabLeftPage(const MSG& msg, HWND page);

    // The accessibility layer's hook: told when the focus moves to a control (or away: null)
    // and when a control's state or name changed. One per process, on the UI thread.
    enum class ControlChange { Focus, State, Name };
    using ControlChangeHook = void (*)(CVelForm& form, CVelBaseControl* control,
                                       ControlChange change);
    static void SetControlChangeHook(ControlChangeHook hook);
    // Forms call it when a control's state or name changes behind its back.
    void NotifyControlChange(CVelBaseControl* control, ControlChange change);
    // The form whose window this is (null for none): the accessibility layer's way in.
    static CVelForm* FromWindow(HWND hwnd);

    // --- What assistive technology is shown (vel_form_accessible.cpp) ---
    // The order the controls that are more than pictures are listed in (the form's control
    // table, visual order); a form without one lists its Tab order, then the rest as added.
    void SetAccessibleOrder(std::vector<CVelBaseControl*> order) {
        m_accessibleOrder = std::move(order);
    }
    std::vector<CVelBaseControl*> AccessibleControls() const;
    // The window's own accessible name; by default its title.
    std::wstring AccessibleWindowName() override;
    int AccessibleControlCount() override;
    bool AccessibleControlAt(int index, CAccessibleControl& control) override;
    bool AccessibleDoAction(int index) override;
    bool AccessibleFocus(int index) override;

protected:
    // Hands the new window's controls to the platform's accessibility layer.
    void ConnectAccessibility();
    // What a click on the control means to the concrete form (after the control's own mouse
    // handling, for a real click); false when nothing.
    virtual bool OnControlClicked(CVelBaseControl* control);
    // Gives the keyboard to the form's page at its start (forward) or end; false when the
    // form has no page on show (Tab then stays among the controls).
    virtual bool FocusPage(bool forward);
    // The skin's colour for the focus mark.
    virtual COLORREF FocusMarkColour() const;

    HWND m_hWnd = nullptr;
    bool m_bTracking = false;
    std::vector<CVelBaseControl*> m_controls;         // not owned
    std::vector<CVelBaseControl*> m_tabOrder;         // not owned
    std::vector<CVelBaseControl*> m_accessibleOrder;  // not owned
    CVelBaseControl* m_focused = nullptr;
    double m_scale = 1.0;
};

// Tells the form that owns the control's window (if any) that its state or name changed.
void NotifyFormOfControl(CVelBaseControl& control, CVelForm::ControlChange change);

// The client point a mouse message carries: both coordinates as unsigned 16-bit values.
POINT MousePointFromLParam(LPARAM lParam);
