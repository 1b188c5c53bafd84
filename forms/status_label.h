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

private:
    RECT m_area = {};  // as set: the text's own width may shrink the control's rectangle
};

// The backdrop picture's panel colour behind the login page.
inline constexpr COLORREF kStatusPanelColour = RGB(24, 22, 22);
