#include "ui/layered_png.h"

#include <cstring>
#include <utility>

#include "res/resource.h"
#include "ui/layered_device.h"
#include "ui/png_decoder.h"
#include "ui/png_prefetch.h"
#include "ui/scaled_art.h"
#include "ui/vel_form.h"

void PremultiplyAlpha(uint8_t* bgra, int width, int height, int pitch) {
    // Row by row, in memory order. Opaque pixels (most of a picture) stay as they are and
    // transparent ones become 0, as the sum below would make them.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bgra + static_cast<std::ptrdiff_t>(y) * pitch + x * 4;
            const unsigned a = p[3];
            if (a == 255) continue;
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
        }
    }
}

namespace {

// The resource decoded (taken from the prefetch when it was decoded ahead). NoStream when
// nothing could be tried; Decoded with an empty image counts as nothing to draw.
PngDecodeResult DecodeResource(HRSRC resource, DecodedImage& image) {
    HMODULE module = GetModuleHandleW(nullptr);
    HGLOBAL loaded = LoadResource(module, resource);
    if (resource == nullptr || loaded == nullptr) return PngDecodeResult::NoStream;
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr) return PngDecodeResult::NoStream;
    PngDecodeResult decoded;
    if (!TakePrefetchedPng(bytes, size, decoded, image)) decoded = DecodePng(bytes, size, image);
    return decoded;
}

}  // namespace

bool DecodePngResource(HRSRC resource, SIZE size, CPixels& out, bool* drawable) {
    DecodedImage image;
    const PngDecodeResult decoded = DecodeResource(resource, image);
    *drawable = decoded != PngDecodeResult::NoStream;
    if (decoded != PngDecodeResult::Decoded || image.width <= 0 || image.height <= 0) return false;
    out = CPixels{image.width, image.height, std::move(image.pixels)};
    PremultiplyAlpha(out.bgra.data(), out.width, out.height, out.width * 4);
    // At its own size the filter would give the picture itself: it is not run.
    if (size.cx > 0 && size.cy > 0 && (size.cx != out.width || size.cy != out.height))
        out = ResamplePremultiplied(out, size.cx, size.cy);
    return true;
}

bool DrawPngResource(HRSRC resource, HDC dc, SIZE size) {
    CPixels pixels;
    bool drawable = false;
    // Without the in-memory stream (or picture) nothing could be tried: a failure. A picture
    // that does not decode draws nothing, and that is not a failure of the call.
    if (!DecodePngResource(resource, size, pixels, &drawable)) return drawable;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        if (dib != nullptr) DeleteObject(dib);
        return false;
    }
    std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());

    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, dib);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, pixels.width, pixels.height, source, 0, 0, pixels.width, pixels.height,
               blend);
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

    // At the form's scale: the 1x picture as it is at 1, else the nearest variant at or above
    // the scale, filtered down to the window's size.
    const double scale = form.Scale();
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC png = nullptr;
    if (scale > 1.0 && !IsUnscaled(scale))
        png = FindResourceW(module, MAKEINTRESOURCEW(kBackdropPngId + ZEM_RES_2X_OFFSET), L"PNG");
    if (png == nullptr) png = FindResourceW(module, MAKEINTRESOURCEW(kBackdropPngId), L"PNG");
    if (png != nullptr) DrawPngResource(png, memory, IsUnscaled(scale) ? SIZE{0, 0} : size);
    // Where the display shows the window finer than its logical size, the art at that size.
    AddLayeredDevicePicture(hwnd, bitmap, kBackdropPngId, size);

    POINT destination = {0, 0}, source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd, windowDc, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, windowDc);
}
