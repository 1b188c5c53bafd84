#include "forms/status_label.h"

void CStatusLabel::SetRect(const RECT& rect) {
    m_area = rect;
    CVelLabel::SetRect(rect);
}

void CStatusLabel::Paint(HDC dc) {
    if (!GetText().empty()) {
        HBRUSH panel = CreateSolidBrush(kStatusPanelColour);
        FillRect(dc, &m_area, panel);
        DeleteObject(panel);
    }
    CVelLabel::Paint(dc);
}

void CStatusLabel::SetClickable(bool clickable) {
    m_bClickable = clickable;
    SetRole(clickable ? ControlRole::Link : ControlRole::Label);
    SetCursor(LoadCursorW(nullptr, clickable ? IDC_HAND : IDC_ARROW));
}

bool CStatusLabel::IsFocusable() { return m_bClickable && CVelLabel::IsFocusable(); }
