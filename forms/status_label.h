// The login window's status label. The window is colour-keyed: around the glyphs the label
// would show the key colour, whose pixels pass clicks through to the backdrop, so a retry
// text could only be clicked on its strokes. While it shows a text it fills its area with the
// colour of the backdrop's panel behind it, which looks the same and takes the click.
#pragma once

#include "ui/vel_label.h"

class CStatusLabel : public CVelLabel {
public:
    void SetRect(const RECT& rect) override;
    void Paint(HDC dc) override;
    // Whether a click on the text does something (a retry, a cancel): the hand cursor shows
    // it, and only then is the label a link the keyboard reaches.
    void SetClickable(bool clickable);
    bool IsClickable() const { return m_bClickable; }
    bool IsFocusable() override;

private:
    RECT m_area = {};  // as set: the text's own width may shrink the control's rectangle
    bool m_bClickable = false;
};

// The backdrop picture's panel colour behind the login page.
inline constexpr COLORREF kStatusPanelColour = RGB(24, 22, 22);
