// Gives a layered window a picture of one colour through UpdateLayeredWindow, as the backdrop
// gets its art: a 32-bit top-down section, per-pixel alpha at full constant alpha. The pixel is
// 0xAARRGGBB, premultiplied.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace zemtest {

inline bool ShowLayeredPicture(HWND h, int width, int height, uint32_t pixel) {
    HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < width * height; ++i) static_cast<uint32_t*>(bits)[i] = pixel;
    HGDIOBJ old = SelectObject(mem, dib);
    POINT from{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BOOL ok = UpdateLayeredWindow(h, screen, nullptr, &size, mem, &from, 0, &blend, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok != FALSE;
}

}  // namespace zemtest
