// The base of every control and of the form window: a rectangle that draws itself into its
// parent window and reacts to the mouse. Controls have no windows of their own.
#pragma once

#include <string>

#include "platform/win32.h"

class CVelBaseControl {
public:
    CVelBaseControl();
    virtual ~CVelBaseControl();

    // Mouse handlers take the message's key-state word and a client point. The base ones
    // show the control's cursor and report that nothing was done.
    virtual bool OnLButtonDown(UINT flags, POINT point);
    virtual bool OnLButtonUp(UINT flags, POINT point);
    virtual bool OnMouseMove(UINT flags, POINT point);
    virtual bool OnLButtonDblClk(UINT flags, POINT point);
    virtual void Paint(HDC dc);
    virtual void SetRect(const RECT& rect);
    virtual RECT GetRect();
    virtual std::wstring GetClassName();
    virtual void SetParentWnd(HWND parent);

    // Erases and repaints the control's rectangle in its parent window before returning.
    void Redraw();

    HWND GetParentWnd() const { return m_hParent; }
    void SetCursor(HCURSOR cursor) { m_hCursor = cursor; }
    HCURSOR GetCursor() const { return m_hCursor; }

protected:
    void ShowCursor() const;

    RECT m_rect = {0, 0, 0, 0};
    HWND m_hParent = nullptr;
    HCURSOR m_hCursor = nullptr;
    std::wstring m_strClassName = L"CVelBaseControl";
};
