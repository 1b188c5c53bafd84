// A label drawn over a bitmap that follows the mouse (normal, hover, pressed), with an
// alternate set of bitmaps shown while checked. The form decides what a click means.
#pragma once

#include "ui/vel_label.h"

enum ButtonState { Normal = 0, Hover = 1, Pressed = 2, Released = 3, Refresh = 4 };

class CVelButton : public CVelLabel {
public:
    CVelButton();
    ~CVelButton() override;

    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonUp(UINT flags, POINT point) override;
    bool OnMouseMove(UINT flags, POINT point) override;
    void Paint(HDC dc) override;

    virtual int GetImageWidth();
    virtual int GetImageHeight();

    // Loads the three bitmaps of the first set from the module's resources; the size of the
    // normal one is the button's image size.
    void LoadImages(int normalId, int hoverId, int pressedId, HINSTANCE module);
    // The same at a window's scale (scaled_art.h), replacing pictures loaded before.
    void LoadImages(int normalId, int hoverId, int pressedId, HINSTANCE module, double scale,
                    SIZE size = SIZE{0, 0});
    // The checked set at a window's scale, replacing pictures loaded before.
    void LoadAltImages(int normalId, int hoverId, int pressedId, HINSTANCE module, double scale);
    // Refresh re-selects the bitmap for the current state (after checked changed).
    void SetState(ButtonState state);
    ButtonState GetState() const { return m_state; }
    HBITMAP CurrentBitmap() const { return m_hCurrent; }
    // A picture button needs no text to be reached.
    bool IsFocusable() override { return FocusAllowedAndShown(); }

    // Set directly by the forms.
    int m_nSliceWidth = 0;
    bool m_bTransparent = true;
    bool m_bChecked = false;
    HBITMAP m_hAltNormal = nullptr, m_hAltHover = nullptr, m_hAltPressed = nullptr;

private:
    void PaintBitmap(HDC dc);
    // Selects the state's picture without repainting.
    void SetStateQuietly(ButtonState state);

    ButtonState m_state = Normal;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    HBITMAP m_hCurrent = nullptr;
    HBITMAP m_hNormal = nullptr, m_hHover = nullptr, m_hPressed = nullptr;
};

// The colour drawn transparent by every control and keyed out of the login window.
inline constexpr COLORREF kKeyColour = RGB(255, 128, 255);
