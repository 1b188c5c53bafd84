#include "ui/vel_label.h"

#include "ui/vel_form.h"

namespace {

// Room an auto-width label takes before a repaint, so a longer old text is erased too.
constexpr int kWideBand = 800;
// A cut text must leave this much room before the label's right edge.
constexpr int kEllipsisSlack = 16;

// DT_CALCRECT draws nothing and only adjusts the rectangle, which is a copy here, so the caller's
// area is unchanged.
RECT Measure(HDC dc, const std::wstring& text, RECT from) {
    DrawTextW(dc, text.c_str(), -1, &from, DT_CALCRECT);
    return from;
}

}  // namespace

struct CVelLabel::CDcState {
    int saved = 0;
    HGDIOBJ oldFont = nullptr;
    COLORREF oldColour = 0;
    int oldMode = 0;
};

CVelLabel::CVelLabel() = default;

CVelLabel::~CVelLabel() {
    if (m_hFont != nullptr) DeleteObject(m_hFont);
}

void CVelLabel::WidenForNewText() {
    // Has to come before Redraw, which invalidates m_rect. A label at left = 50 is widened to 850,
    // and painting a text 120 wide brings the edge back to 170.
    if (m_bAutoWidth) m_rect.right = m_rect.left + kWideBand;
}

void CVelLabel::SetText(const std::wstring& text, bool redraw) {
    WidenForNewText();
    const bool renamed = text != m_strText;
    m_strText = text;
    m_bFontDirty = true;
    if (redraw) Redraw();
    if (renamed) NotifyFormOfControl(*this, CVelForm::ControlChange::Name);
}

void CVelLabel::SetFontSize(int height, bool redraw) {
    WidenForNewText();
    m_nFontHeight = height;
    m_bFontDirty = true;
    if (redraw) Redraw();
}

void CVelLabel::SetUnderline(int on, bool redraw) {
    // Only the low byte counts: 1 underlines, while 256 becomes 0 and does not.
    m_nUnderline = on & 0xFF;
    m_bFontDirty = true;
    if (redraw) Redraw();
}

std::wstring CVelLabel::GetText() { return m_strText; }

void CVelLabel::SetTextColor(COLORREF colour, bool redraw) {
    if (colour == m_crText) return;
    m_crText = colour;
    m_bFontDirty = true;
    if (redraw) Redraw();
}

void CVelLabel::SetCenterAlign() {
    m_uFormat = DT_CENTER;
    // Centring needs a fixed rectangle; an edge that follows the text would leave no room to
    // centre in.
    m_bAutoWidth = false;
}

void CVelLabel::SetAutoWidth(bool on, int maxWidth) {
    m_bAutoWidth = on;
    m_nMaxWidth = maxWidth;
}

void CVelLabel::SetBold(bool bold, bool redraw) {
    // 700 is the bold weight; 0 leaves the choice to the font mapper.
    const int weight = bold ? 700 : 0;
    if (weight == m_nFontWeight) return;
    m_nFontWeight = weight;
    m_bFontDirty = true;
    if (redraw) Redraw();
}

void CVelLabel::MakeFontIfDirty() {
    if (!m_bFontDirty) return;
    if (m_hFont != nullptr) DeleteObject(m_hFont);
    m_hFont = CreateFontW(m_nFontHeight, 0, 0, 0, m_nFontWeight, FALSE,
                          static_cast<DWORD>(m_nUnderline), FALSE, 0, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, m_strFontName.c_str());
    m_bFontDirty = false;
}

void CVelLabel::BeginText(HDC dc, CDcState& state) {
    state.saved = SaveDC(dc);
    state.oldMode = SetBkMode(dc, TRANSPARENT);
    state.oldColour = ::SetTextColor(dc, m_crText);
    // Done before the font is selected, because this may delete the old font, which must not be in
    // use by a context then.
    MakeFontIfDirty();
    // Without a font of its own the label writes with the device context's current font.
    if (m_hFont != nullptr) state.oldFont = SelectObject(dc, m_hFont);
}

void CVelLabel::EndText(HDC dc, const CDcState& state) {
    // Takes the label's font out of the context so that it can be deleted later.
    if (state.oldFont != nullptr) SelectObject(dc, state.oldFont);
    ::SetTextColor(dc, state.oldColour);
    SetBkMode(dc, state.oldMode);
    RestoreDC(dc, state.saved);
}

void CVelLabel::DrawTextIn(HDC dc, RECT area, UINT format, bool applyAutoWidth) {
    CDcState state;
    BeginText(dc, state);
    RECT measured = Measure(dc, m_strText, area);
    const int width = measured.right - measured.left;
    int height = measured.bottom - measured.top;
    if (applyAutoWidth && m_bAutoWidth) {
        // A maximum of 0 or less means no limit. With a maximum of 120, a text 80 wide gets 80 and
        // is drawn whole, while one 200 wide gets 120 and is cut below.
        area.right = area.left + ((m_nMaxWidth > 0 && m_nMaxWidth < width) ? m_nMaxWidth : width);
        m_rect.right = area.right;
    }
    std::wstring shown = m_strText;
    if (area.right < area.left + width) {
        // The longest prefix that still leaves the slack, followed by "...".
        const size_t length = m_strText.size();
        for (size_t n = 0; n < length; ++n) {
            shown = m_strText.substr(0, n) + L"...";
            RECT r = Measure(dc, shown, area);
            height = r.bottom - r.top;
            // With a right edge of 100, a candidate ending at 80 lets the loop go on (96), and one
            // ending at 88 stops it (104) and is the text drawn. The height of that candidate is
            // the one used for centring.
            if (r.right + kEllipsisSlack > area.right) break;
        }
    }
    // Centred vertically: a text taller than the area enlarges it instead.
    const int inset = ((area.bottom - area.top) - height) / 2;
    area.top += inset;
    area.bottom -= inset;
    DrawTextW(dc, shown.c_str(), -1, &area, format);
    EndText(dc, state);
}

void CVelLabel::Paint(HDC dc) { DrawTextIn(dc, m_rect, m_uFormat, true); }

std::wstring CVelLabel::AccessibleName() {
    const std::wstring named = CVelBaseControl::AccessibleName();
    return named.empty() ? m_strText : named;
}

bool CVelLabel::IsFocusable() { return !m_strText.empty() && FocusAllowedAndShown(); }
