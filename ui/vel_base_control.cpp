#include "ui/vel_base_control.h"

CVelBaseControl::CVelBaseControl() : m_hCursor(LoadCursorW(nullptr, IDC_ARROW)) {}

CVelBaseControl::~CVelBaseControl() = default;

// The global function is named explicitly because the member SetCursor only stores a handle.
void CVelBaseControl::ShowCursor() const { ::SetCursor(m_hCursor); }

bool CVelBaseControl::OnLButtonDown(UINT, POINT) {
    ShowCursor();
    return false;
}

bool CVelBaseControl::OnLButtonUp(UINT, POINT) {
    ShowCursor();
    return false;
}

bool CVelBaseControl::OnMouseMove(UINT, POINT) {
    ShowCursor();
    return false;
}

bool CVelBaseControl::OnLButtonDblClk(UINT, POINT) { return false; }

void CVelBaseControl::Paint(HDC) {}

void CVelBaseControl::SetRect(const RECT& rect) { m_rect = rect; }

RECT CVelBaseControl::GetRect() { return m_rect; }

std::wstring CVelBaseControl::GetClassName() { return m_strClassName; }

void CVelBaseControl::SetParentWnd(HWND parent) { m_hParent = parent; }

void CVelBaseControl::Redraw() {
    // The rectangle is in the parent's client coordinates. RDW_UPDATENOW makes the parent handle
    // WM_PAINT inside this call, so fields must be up to date before Redraw.
    RedrawWindow(m_hParent, &m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::wstring CVelBaseControl::AccessibleName() { return m_strAccessibleName; }

bool CVelBaseControl::FocusAllowedAndShown() const {
    return m_bFocusable && m_rect.right > m_rect.left && m_rect.bottom > m_rect.top;
}

bool CVelBaseControl::IsFocusable() { return FocusAllowedAndShown(); }
