// The Linux build: the description the window registered with the subset, in screen
// coordinates as the ATK objects report their extents.
#include "platform/posix/zem_accessible_host.h"
#include "tests/unit/forms/accessible_tree.h"

CSeenWindow ReadAccessibleWindow(HWND hwnd) {
    CSeenWindow seen;
    IAccessibleControls* controls = ZemAccessibleControlsOf(hwnd);
    if (controls == nullptr) return seen;
    seen.found = true;
    seen.name = controls->AccessibleWindowName();
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    for (int i = 0; i < controls->AccessibleControlCount(); ++i) {
        CAccessibleControl c;
        if (!controls->AccessibleControlAt(i, c)) break;
        CSeenControl s;
        s.role = c.role;
        s.name = c.name;
        s.screen = RECT{c.rect.left + origin.x, c.rect.top + origin.y, c.rect.right + origin.x,
                        c.rect.bottom + origin.y};
        s.visible = c.visible && IsWindowVisible(hwnd);
        s.focusable = c.focusable;
        s.focused = c.focused;
        // The ATK objects' one action, which labels do not have.
        if (c.role != AccessibleRole::Label) s.action = L"click";
        seen.controls.push_back(s);
    }
    return seen;
}

bool DoAccessibleAction(HWND hwnd, int index) {
    IAccessibleControls* controls = ZemAccessibleControlsOf(hwnd);
    return controls != nullptr && controls->AccessibleDoAction(index);
}

bool FocusAccessibleControl(HWND hwnd, int index) {
    IAccessibleControls* controls = ZemAccessibleControlsOf(hwnd);
    return controls != nullptr && controls->AccessibleFocus(index);
}
