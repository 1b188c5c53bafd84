#include <windows.h>
// GDI+ headers need min and max as the SDK defines them.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
#include <objidl.h>

#include <atomic>
#include <cstring>

#include "ui/png_decoder.h"

namespace {

std::atomic<bool> g_failStreams{false};

// GDI+ is started on the first decode and stays up for the process.
bool StartGdiplus() {
    static ULONG_PTR token = 0;
    // The initialiser runs once even when several threads decode at the same time; late comers
    // wait for it. A failed start is remembered and not tried again.
    static bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

}  // namespace

void FailPngStreamsForTesting(bool fail) { g_failStreams = fail; }

PngDecodeResult DecodePng(const void* data, std::size_t size, DecodedImage& out) {
    if (data == nullptr || size == 0 || !StartGdiplus()) return PngDecodeResult::NotAnImage;
    HGLOBAL block = g_failStreams ? nullptr : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr) return PngDecodeResult::NoStream;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || stream == nullptr) {
        GlobalFree(block);
        return PngDecodeResult::NoStream;
    }
    bool ok = false;
    {
        Gdiplus::Bitmap bitmap(stream);
        if (bitmap.GetLastStatus() == Gdiplus::Ok) {
            const int w = static_cast<int>(bitmap.GetWidth()),
                      h = static_cast<int>(bitmap.GetHeight());
            Gdiplus::Rect all(0, 0, w, h);
            Gdiplus::BitmapData locked;
            // 32bppARGB is straight alpha, stored blue, green, red, alpha.
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) ==
                Gdiplus::Ok) {
                out.width = w;
                out.height = h;
                out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
                for (int y = 0; y < h; ++y)
                    std::memcpy(&out.pixels[static_cast<std::size_t>(y) * w * 4],
                                static_cast<const uint8_t*>(locked.Scan0) +
                                    static_cast<std::ptrdiff_t>(y) * locked.Stride,
                                static_cast<std::size_t>(w) * 4);
                bitmap.UnlockBits(&locked);
                ok = true;
            }
        }
    }
    stream->Release();  // frees the block too
    return ok ? PngDecodeResult::Decoded : PngDecodeResult::NotAnImage;
}
