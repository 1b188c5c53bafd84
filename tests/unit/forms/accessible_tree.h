// What an assistive program finds for one of the launcher's windows. Under Wine it asks
// through MSAA (AccessibleObjectFromWindow on the client area, the way screen readers do);
// in the Linux build it reads the description the window gave the subset, which the gtk
// backend turns into ATK objects (those are checked over the accessibility bus by the
// accessibility_e2e suite).
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/accessible_controls.h"

struct CSeenControl {
    AccessibleRole role = AccessibleRole::Label;
    std::wstring name;
    RECT screen = {0, 0, 0, 0};
    bool visible = false;
    bool focusable = false;
    bool focused = false;
    std::wstring action;  // the default action's name
};

struct CSeenWindow {
    bool found = false;  // the window answers with its own description of its controls
    std::wstring name;
    std::vector<CSeenControl> controls;
};

CSeenWindow ReadAccessibleWindow(HWND hwnd);
// The control's default action (index from 0, in the order read), as a client asks for it.
bool DoAccessibleAction(HWND hwnd, int index);
// Gives the control the keyboard focus, as a client asks for it.
bool FocusAccessibleControl(HWND hwnd, int index);
