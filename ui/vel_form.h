// A borderless top-level window that owns an ordered list of controls: it paints them first
// to last, hit-tests them last to first, and turns window messages into its own virtual
// operations. Concrete windows derive from it.
#pragma once

#include <vector>

#include "ui/vel_base_control.h"

class CVelForm : public CVelBaseControl {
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

protected:
    HWND m_hWnd = nullptr;
    bool m_bTracking = false;
    std::vector<CVelBaseControl*> m_controls;  // not owned
    double m_scale = 1.0;
};

// The client point a mouse message carries: both coordinates as unsigned 16-bit values.
POINT MousePointFromLParam(LPARAM lParam);
