#include "ui/vel_image.h"

#include "ui/scaled_art.h"
#include "ui/vel_button.h"

CVelImage::CVelImage() = default;

CVelImage::~CVelImage() {
    // The image owns whatever handle m_hBitmap holds, also one assigned directly to the public
    // field.
    if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
}

int CVelImage::GetImageWidth() { return m_nImageWidth; }

int CVelImage::GetImageHeight() { return m_nImageHeight; }

HBITMAP CVelImage::GetBitmap() { return m_hBitmap; }

void CVelImage::LoadFromResource(int id, HINSTANCE module) {
    m_hBitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
    // On failure the size fields keep their values and Paint draws nothing.
    if (m_hBitmap == nullptr) return;
    BITMAP info = {};
    GetObjectW(m_hBitmap, sizeof(info), &info);
    m_nImageWidth = info.bmWidth;
    m_nImageHeight = info.bmHeight;
}

void CVelImage::LoadFromResource(int id, HINSTANCE module, double scale) {
    if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
    m_nImageWidth = m_nImageHeight = 0;
    m_hBitmap = LoadScaledBitmap(module, id, scale);
    if (m_hBitmap == nullptr) return;
    BITMAP info = {};
    GetObjectW(m_hBitmap, sizeof(info), &info);
    m_nImageWidth = info.bmWidth;
    m_nImageHeight = info.bmHeight;
}

void CVelImage::Paint(HDC dc) {
    if (m_hBitmap == nullptr) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m_hBitmap);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (m_bTransparent) {
        TransparentBlt(dc, m_rect.left, m_rect.top, width, height, memory, 0, 0, m_nImageWidth,
                       m_nImageHeight, kKeyColour);
    } else {
        StretchBlt(dc, m_rect.left, m_rect.top, width, height, memory, 0, 0, m_nImageWidth,
                   m_nImageHeight, SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}
