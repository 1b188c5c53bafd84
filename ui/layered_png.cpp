/*
 * Decodes a PNG resource, premultiplies its colours by alpha and blends it into a device context,
 * and on top of that fills a layered window. The window's picture is built in an off-screen 32-bit
 * bitmap, which is then handed over in one call. Both steps depend on premultiplied pixels,
 * because the blend functions used here expect colours already scaled by alpha.
 */
#include "ui/layered_png.h"

#include <cstring>

#include "ui/png_decoder.h"
#include "ui/png_prefetch.h"
#include "ui/vel_form.h"

void PremultiplyAlpha(uint8_t* bgra, int width, int height, int pitch) {
    // Row by row, in memory order.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // pitch is in bytes, and the cast keeps the row offset from overflowing int in large
            // pictures.
            uint8_t* p = bgra + static_cast<std::ptrdiff_t>(y) * pitch + x * 4;
            const unsigned a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
            // leaves a colour as it is and 0 clears it. The alpha byte is not changed, but a
            // second pass would darken the colours again.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
        }
    }
}

bool DrawPngResource(HRSRC resource, HDC dc) {
    HMODULE module = GetModuleHandleW(nullptr);
    HGLOBAL loaded = LoadResource(module, resource);
    if (resource == nullptr || loaded == nullptr) return false;
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr) return false;

    DecodedImage image;
    PngDecodeResult decoded;
    // Decodes here only when no prefetched result can be taken for these bytes.
    if (!TakePrefetchedPng(bytes, size, decoded, image)) decoded = DecodePng(bytes, size, image);
    // Without the in-memory stream (or picture) nothing could be tried: a failure. A picture
    // that does not decode draws nothing, and that is not a failure of the call.
    if (decoded == PngDecodeResult::NoStream) return false;
    if (decoded != PngDecodeResult::Decoded || image.width <= 0 || image.height <= 0) return true;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        if (dib != nullptr) DeleteObject(dib);
        return false;
    }
    // Relies on the decoder's rows being width * 4 bytes with no padding, the layout of a 32-bit
    // section. Premultiplying is done on the copy, so the decoded picture keeps its straight
    // alpha.
    std::memcpy(bits, image.pixels.data(), image.pixels.size());
    PremultiplyAlpha(static_cast<uint8_t*>(bits), image.width, image.height, image.width * 4);

    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, dib);
    // A constant alpha of 255 adds no fading, so the pixels' own alpha alone decides.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, image.width, image.height, source, 0, 0, image.width, image.height, blend);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(dib);
    return true;
}

void ApplyLayeredPng(CVelForm& form) {
    const RECT r = form.GetRect();
    SIZE size = {r.right - r.left, r.bottom - r.top};
    HWND hwnd = form.GetHwnd();
    HDC windowDc = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(windowDc);
    // A 32-bit top-down section starts fully transparent, so what the PNG leaves out stays so.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);

    HRSRC png = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBackdropPngId), L"PNG");
    // The result is ignored: if nothing is drawn, the empty picture is still pushed. Over fully
    // transparent pixels the blend leaves the source values unchanged, alpha included, so the
    // section stays premultiplied.
    if (png != nullptr) DrawPngResource(png, memory);

    POINT destination = {0, 0}, source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Sets position, size and content together. The size is the form's, not the PNG's, so a larger
    // picture is clipped and a smaller one leaves a transparent rest.
    UpdateLayeredWindow(hwnd, windowDc, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, windowDc);
}
