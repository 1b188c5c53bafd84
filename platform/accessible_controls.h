// What a window tells assistive technology about the controls it paints itself: each
// control's role, name, rectangle and state, and its default action. A form implements it
// over its own controls; each platform's accessibility layer (ATK objects in the Linux
// subset, an IAccessible on Windows) asks it when a client wants to know, so the platform
// code never needs to know what a form is.
#pragma once

#include <string>

#include "platform/win32.h"

enum class AccessibleRole { PushButton, Link, Label };

struct CAccessibleControl {
    AccessibleRole role = AccessibleRole::Label;
    std::wstring name;
    RECT rect = {0, 0, 0, 0};  // client coordinates of the window
    bool visible = true;
    bool focusable = false;
    bool focused = false;
    bool pressed = false;
    bool hot = false;  // under the mouse
};

// What changed about one control, for the layer to tell its clients.
enum class AccessibleChange { Focus, State, Name };

class IAccessibleControls {
public:
    // The window's own accessible name (distinct per window; the title bar text may be
    // shared).
    virtual std::wstring AccessibleWindowName() = 0;
    virtual int AccessibleControlCount() = 0;
    // False when index is out of range.
    virtual bool AccessibleControlAt(int index, CAccessibleControl& control) = 0;
    // Does what a click on the control does. The click runs later, from the window's own
    // queue: the caller is answering an assistive program, which must have its answer
    // before a question box the click may open starts its own loop.
    virtual bool AccessibleDoAction(int index) = 0;
    // Gives the control the keyboard focus; false when it takes none.
    virtual bool AccessibleFocus(int index) = 0;

protected:
    ~IAccessibleControls() = default;
};
