// The base of every control and of the form window: a rectangle that draws itself into its
// parent window and reacts to the mouse. Controls have no windows of their own.
#pragma once

#include <string>

#include "platform/win32.h"

// What a control is to assistive technology and to the keyboard.
enum class ControlRole {
    Graphic,     // a picture or backdrop: not reached from the keyboard
    PushButton,  // does something in the launcher
    Link,        // opens a page, or a text that acts when clicked
    Label,       // text only
};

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

    // The description the form's control table gives: role, name and whether Tab stops here.
    ControlRole Role() const { return m_role; }
    void SetRole(ControlRole role) { m_role = role; }
    // The name assistive technology reads: the table's name, or else the visible text.
    virtual std::wstring AccessibleName();
    void SetAccessibleName(const std::wstring& name) { m_strAccessibleName = name; }
    // Whether the keyboard can reach the control now: the table allows it and the control is
    // on show (a control without area is out of sight).
    virtual bool IsFocusable();
    void SetFocusable(bool focusable) { m_bFocusable = focusable; }
    // Set by the form that owns the focus; the form draws the mark.
    bool HasFocus() const { return m_bHasFocus; }
    void SetHasFocus(bool focused) { m_bHasFocus = focused; }

protected:
    void ShowCursor() const;
    // The base rule of IsFocusable: the table allows it and the control has an area.
    bool FocusAllowedAndShown() const;

    RECT m_rect = {0, 0, 0, 0};
    HWND m_hParent = nullptr;
    HCURSOR m_hCursor = nullptr;
    std::wstring m_strClassName = L"CVelBaseControl";
    ControlRole m_role = ControlRole::Graphic;
    std::wstring m_strAccessibleName;
    bool m_bFocusable = false;
    bool m_bHasFocus = false;
};
