// Linux: the subset keeps the registration and shows the controls on the accessibility bus;
// nothing asks through window messages.
#include "platform/posix/zem_accessible_host.h"
#include "ui/form_accessibility.h"

void RegisterAccessibleControls(HWND hwnd, IAccessibleControls* controls) {
    if (hwnd != nullptr) ZemSetAccessibleControls(hwnd, controls);
}

LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
}

void NotifyAccessibleChange(HWND hwnd, int index, AccessibleChange change) {
    ZemAccessibleChanged(hwnd, index, change);
}
