// The form as assistive technology sees it: its controls that are more than pictures, in
// the order of its control table, with the states the mouse and the keyboard
// give them; their default action is the form's own click path, run from the window's queue.
#include <algorithm>

#include "ui/form_accessibility.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"

namespace {

AccessibleRole RoleOf(ControlRole role) {
    switch (role) {
        case ControlRole::PushButton:
            return AccessibleRole::PushButton;
        case ControlRole::Link:
            return AccessibleRole::Link;
        case ControlRole::Label:
        case ControlRole::Graphic:
            break;
    }
    return AccessibleRole::Label;
}

AccessibleChange ChangeOf(CVelForm::ControlChange change) {
    switch (change) {
        case CVelForm::ControlChange::Focus:
            return AccessibleChange::Focus;
        case CVelForm::ControlChange::State:
            return AccessibleChange::State;
        case CVelForm::ControlChange::Name:
            break;
    }
    return AccessibleChange::Name;
}

void OnControlChange(CVelForm& form, CVelBaseControl* control, CVelForm::ControlChange change) {
    HWND hwnd = form.GetHwnd();
    if (hwnd == nullptr) return;
    const std::vector<CVelBaseControl*> listed = form.AccessibleControls();
    const auto at = std::find(listed.begin(), listed.end(), control);
    // The focus going to the page, or a control nobody is shown: the layer compares every
    // listed control's state itself.
    const int index = at != listed.end() ? static_cast<int>(at - listed.begin()) : -1;
    if (index < 0 && change != CVelForm::ControlChange::Focus) return;
    NotifyAccessibleChange(hwnd, index, ChangeOf(change));
}

}  // namespace

void NotifyFormOfControl(CVelBaseControl& control, CVelForm::ControlChange change) {
    if (CVelForm* form = CVelForm::FromWindow(control.GetParentWnd()))
        form->NotifyControlChange(&control, change);
}

void CVelForm::ConnectAccessibility() {
    SetControlChangeHook(&OnControlChange);
    RegisterAccessibleControls(m_hWnd, this);
}

std::vector<CVelBaseControl*> CVelForm::AccessibleControls() const {
    std::vector<CVelBaseControl*> listed;
    // A control's role may change (a status text that becomes a link): pictures never show.
    if (!m_accessibleOrder.empty()) {
        for (CVelBaseControl* control : m_accessibleOrder)
            if (control->Role() != ControlRole::Graphic) listed.push_back(control);
        return listed;
    }
    for (CVelBaseControl* control : m_tabOrder)
        if (control->Role() != ControlRole::Graphic) listed.push_back(control);
    for (CVelBaseControl* control : m_controls)
        if (control->Role() != ControlRole::Graphic &&
            std::find(listed.begin(), listed.end(), control) == listed.end())
            listed.push_back(control);
    return listed;
}

std::wstring CVelForm::AccessibleWindowName() {
    wchar_t text[100] = {};
    if (m_hWnd != nullptr) GetWindowTextW(m_hWnd, text, 100);
    return text;
}

int CVelForm::AccessibleControlCount() { return static_cast<int>(AccessibleControls().size()); }

bool CVelForm::AccessibleControlAt(int index, CAccessibleControl& out) {
    const std::vector<CVelBaseControl*> listed = AccessibleControls();
    if (index < 0 || index >= static_cast<int>(listed.size())) return false;
    CVelBaseControl* control = listed[static_cast<size_t>(index)];
    out.role = RoleOf(control->Role());
    out.name = control->AccessibleName();
    out.rect = control->GetRect();
    out.visible = out.rect.right > out.rect.left && out.rect.bottom > out.rect.top;
    out.focusable = control->IsFocusable();
    out.focused = control == m_focused;
    const auto* button = dynamic_cast<const CVelButton*>(control);
    out.pressed = button != nullptr && button->GetState() == Pressed;
    out.hot = button != nullptr && button->GetState() == Hover;
    return true;
}

bool CVelForm::AccessibleDoAction(int index) {
    const std::vector<CVelBaseControl*> listed = AccessibleControls();
    if (m_hWnd == nullptr || index < 0 || index >= static_cast<int>(listed.size())) return false;
    return PostMessageW(m_hWnd, WM_VELACTIVATE, 0,
                        reinterpret_cast<LPARAM>(listed[static_cast<size_t>(index)])) != 0;
}

bool CVelForm::AccessibleFocus(int index) {
    const std::vector<CVelBaseControl*> listed = AccessibleControls();
    if (index < 0 || index >= static_cast<int>(listed.size())) return false;
    return SetFocusedControl(listed[static_cast<size_t>(index)]);
}
