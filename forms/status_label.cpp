/*
 * Painting fills the whole assigned area first, then draws the text over it; empty text fills
 * nothing.
 */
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
