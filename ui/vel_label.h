// One piece of text in a chosen font and colour. With auto width its right edge follows the
// text; text that does not fit is cut and ends in "...".
#pragma once

#include <string>

#include "ui/vel_base_control.h"

class CVelLabel : public CVelBaseControl {
public:
    CVelLabel();
    ~CVelLabel() override;

    void Paint(HDC dc) override;

    virtual void SetText(const std::wstring& text, bool redraw);
    virtual void SetFontSize(int height, bool redraw);
    virtual void SetUnderline(int on, bool redraw);
    virtual std::wstring GetText();
    virtual void SetTextColor(COLORREF colour, bool redraw);
    virtual void SetCenterAlign();
    virtual void SetAutoWidth(bool on, int maxWidth);
    virtual void SetBold(bool bold, bool redraw);
    // The table's name, or else the text on show.
    std::wstring AccessibleName() override;
    // Only while it shows a text.
    bool IsFocusable() override;

    int FontWeight() const { return m_nFontWeight; }
    bool IsFontDirty() const { return m_bFontDirty; }
    UINT Format() const { return m_uFormat; }

protected:
    // Draws the text into area as a label does: measured, cut to fit, centred vertically.
    // With autoWidth the label's own right edge follows the measured width first.
    void DrawTextIn(HDC dc, RECT area, UINT format, bool applyAutoWidth);

private:
    struct CDcState;
    void BeginText(HDC dc, CDcState& state);
    void EndText(HDC dc, const CDcState& state);
    void MakeFontIfDirty();
    void WidenForNewText();

    std::wstring m_strText;
    int m_nFontHeight = 20;
    std::wstring m_strFontName = L"微软雅黑";
    int m_nUnderline = 0;
    COLORREF m_crText = RGB(255, 255, 255);
    HFONT m_hFont = nullptr;
    bool m_bFontDirty = false;
    UINT m_uFormat = 0;
    bool m_bAutoWidth = true;
    int m_nMaxWidth = 0;
    int m_nFontWeight = 0;
};
