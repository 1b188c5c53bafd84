// One bitmap, stretched over the control's rectangle, drawn opaque or with the key colour
// left out. The form loads the bitmap and fills the fields.
#pragma once

#include "ui/vel_base_control.h"

class CVelImage : public CVelBaseControl {
public:
    CVelImage();
    ~CVelImage() override;

    void Paint(HDC dc) override;

    virtual int GetImageWidth();
    virtual int GetImageHeight();
    virtual HBITMAP GetBitmap();

    // Loads the bitmap from the module's resources and takes its size.
    void LoadFromResource(int id, HINSTANCE module);
    // The same at a window's scale (scaled_art.h); a reload replaces the bitmap.
    void LoadFromResource(int id, HINSTANCE module, double scale);

    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    HBITMAP m_hBitmap = nullptr;
    bool m_bTransparent = false;
};
