// The form's keyboard side: which control has the focus, Tab order, the click that Enter,
// Space and assistive technology share, and the hook that tells the accessibility layer.
#include <algorithm>
#include <set>

#include "ui/vel_form.h"

namespace {

CVelForm::ControlChangeHook g_changeHook = nullptr;

std::set<CVelForm*>& LiveForms() {
    static std::set<CVelForm*> forms;
    return forms;
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

void RegisterLiveForm(CVelForm* form) { LiveForms().insert(form); }
void ForgetLiveForm(CVelForm* form) { LiveForms().erase(form); }

CVelForm* CVelForm::FromWindow(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (CVelForm* form : LiveForms())
        if (form->m_hWnd == hwnd) return form;
    return nullptr;
}

void CVelForm::SetControlChangeHook(ControlChangeHook hook) { g_changeHook = hook; }

void CVelForm::NotifyControlChange(CVelBaseControl* control, ControlChange change) {
    if (g_changeHook != nullptr) g_changeHook(*this, control, change);
}

bool CVelForm::SetFocusedControl(CVelBaseControl* control) {
    if (control != nullptr &&
        (std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end() ||
         !control->IsFocusable()))
        return false;
    if (control == m_focused) return true;
    CVelBaseControl* old = m_focused;
    m_focused = control;
    if (old != nullptr) {
        old->SetHasFocus(false);
        if (m_hWnd != nullptr) old->Redraw();
    }
    if (control != nullptr) {
        control->SetHasFocus(true);
        // The keys for the control come to the form's own window.
        if (m_hWnd != nullptr && GetFocus() != m_hWnd) SetFocus(m_hWnd);
        if (m_hWnd != nullptr) control->Redraw();
    }
    NotifyControlChange(control, ControlChange::Focus);
    return true;
}

bool CVelForm::Activate(CVelBaseControl* control) {
    if (control == nullptr ||
        std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end())
        return false;
    const bool done = OnControlClicked(control);
    // A control the click made unreachable (a retry text that now only waits) gives up the
    // focus and its mark; the page has the keys again when it is on show.
    if (m_focused != nullptr && !m_focused->IsFocusable()) {
        SetFocusedControl(nullptr);
        FocusPage(true);
    }
    return done;
}

CVelBaseControl* CVelForm::NextInTabOrder(CVelBaseControl* from, bool forward) {
    const auto n = static_cast<ptrdiff_t>(m_tabOrder.size());
    ptrdiff_t i = forward ? 0 : n - 1;
    if (from != nullptr) {
        const auto at = std::find(m_tabOrder.begin(), m_tabOrder.end(), from);
        if (at == m_tabOrder.end()) return nullptr;
        i = (at - m_tabOrder.begin()) + (forward ? 1 : -1);
    }
    for (; i >= 0 && i < n; i += forward ? 1 : -1)
        if (m_tabOrder[static_cast<size_t>(i)]->IsFocusable())
            return m_tabOrder[static_cast<size_t>(i)];
    return nullptr;
}

void CVelForm::MoveFocus(bool forward) {
    CVelBaseControl* next = NextInTabOrder(m_focused, forward);
    if (next != nullptr) {
        SetFocusedControl(next);
        return;
    }
    // Past the last control: the page, when there is one on show; otherwise round again.
    if (m_focused != nullptr && FocusPage(forward)) {
        SetFocusedControl(nullptr);
        return;
    }
    SetFocusedControl(NextInTabOrder(nullptr, forward));
}

void CVelForm::FocusFromPage(bool forward) {
    CVelBaseControl* first = NextInTabOrder(nullptr, forward);
    if (first != nullptr) {
        SetFocusedControl(first);
    } else {
        FocusPage(forward);
    }
}

bool CVelForm::OnKeyDown(WPARAM key) {
    switch (key) {
        case VK_TAB:
            MoveFocus(!ShiftDown());
            return true;
        case VK_RETURN:
        case VK_SPACE:
            if (m_focused == nullptr) return false;
            Activate(m_focused);
            return true;
        default:
            return false;
    }
}

bool CVelForm::TabLeftPage(const MSG& msg, HWND page) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || page == nullptr) return false;
    if (msg.hwnd != page && !IsChild(page, msg.hwnd)) return false;
    FocusFromPage(!ShiftDown());
    return true;
}

bool CVelForm::OnControlClicked(CVelBaseControl*) { return false; }

bool CVelForm::FocusPage(bool) { return false; }

COLORREF CVelForm::FocusMarkColour() const { return RGB(255, 255, 0); }
