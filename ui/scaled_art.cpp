#include "ui/scaled_art.h"

#include <cmath>
#include <cstring>

#include "res/resource.h"
#include "ui/vel_button.h"

namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

bool IsUnscaled(double scale) { return std::fabs(scale - 1.0) < 1e-6; }

bool ReadBitmapPixels(HBITMAP bitmap, CPixels& out) {
    BITMAP size = {};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(size), &size) == 0) return false;
    if (size.bmWidth <= 0 || size.bmHeight <= 0) return false;
    const BITMAPINFO info = TopDown32(size.bmWidth, size.bmHeight);
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy == nullptr || bits == nullptr) {
        if (copy != nullptr) DeleteObject(copy);
        return false;
    }
    // Drawn into a section of known layout, whatever the bitmap's own format is.
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, bitmap), oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
    GdiFlush();
    out.width = size.bmWidth;
    out.height = size.bmHeight;
    out.bgra.resize(static_cast<size_t>(out.width) * out.height * 4);
    std::memcpy(out.bgra.data(), bits, out.bgra.size());
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(copy);
    return true;
}

HBITMAP CreateBitmapFromPixels(const CPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
    const BITMAPINFO info = TopDown32(pixels.width, pixels.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());
    GdiFlush();
    return bitmap;
}

HBITMAP LoadScaledBitmap(HINSTANCE module, int id, double scale, SIZE size) {
    HBITMAP original = LoadBitmapW(module, MAKEINTRESOURCEW(id));
    if (IsUnscaled(scale) || original == nullptr) return original;
    BITMAP logical = {};
    GetObjectW(original, sizeof(logical), &logical);
    const int width = size.cx > 0 ? size.cx : ScaledArtLength(logical.bmWidth, scale);
    const int height = size.cy > 0 ? size.cy : ScaledArtLength(logical.bmHeight, scale);
    // Above 1 the 2x picture, when there is one, is the nearest at or above the scale.
    HBITMAP source = original;
    if (scale > 1.0) {
        HBITMAP twice = LoadBitmapW(module, MAKEINTRESOURCEW(id + ZEM_RES_2X_OFFSET));
        if (twice != nullptr) {
            DeleteObject(original);
            source = twice;
        }
    }
    CPixels pixels;
    const bool read = ReadBitmapPixels(source, pixels);
    DeleteObject(source);
    if (!read) return nullptr;
    if (pixels.width == width && pixels.height == height) return CreateBitmapFromPixels(pixels);
    return CreateBitmapFromPixels(ResampleKeyed(pixels, width, height, kKeyColour));
}
