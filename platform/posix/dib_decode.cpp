#include "platform/posix/dib_decode.h"

#include <climits>
#include <cstring>

#include "platform/posix/win32_gdi.h"

namespace {

// A resource bitmap beyond this many pixels is not art but a broken or hostile header; the
// limit keeps the allocation below a quarter of a gigabyte.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

}  // namespace

bool DecodeDib(const unsigned char* data, std::size_t size, DibPixels* out) {
    if (data == nullptr || out == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    // INT_MIN has no positive counterpart: such a height is refused, not negated.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) return false;
    const int bpp = h.biBitCount;
    if ((bpp != 24 && bpp != 32 && bpp != 8) || h.biCompression != BI_RGB) return false;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size) return false;
    const uint64_t width = static_cast<uint64_t>(h.biWidth);
    const bool bottomUp = h.biHeight > 0;
    const uint64_t height = bottomUp ? static_cast<uint64_t>(h.biHeight)
                                     : static_cast<uint64_t>(-static_cast<int64_t>(h.biHeight));
    if (width * height > kMaxPixels) return false;

    // Every offset in 64 bits: none of these sums can wrap for 32-bit header fields.
    const uint64_t colors = bpp == 8 ? (h.biClrUsed != 0 ? h.biClrUsed : 256) : 0;
    if (colors > 256) return false;
    const uint64_t paletteAt = h.biSize;
    const uint64_t pixelsAt = paletteAt + colors * 4;
    const uint64_t stride = ((width * static_cast<uint64_t>(bpp) + 31) / 32) * 4;
    if (pixelsAt > size || stride * height > size - pixelsAt) return false;

    const unsigned char* palette = data + paletteAt;
    const unsigned char* pixels = data + pixelsAt;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rows.assign(static_cast<std::size_t>(width * height), 0);
    for (uint64_t y = 0; y < height; ++y) {
        const unsigned char* src = pixels + stride * (bottomUp ? height - 1 - y : y);
        uint32_t* dst = out->rows.data() + y * width;
        for (uint64_t x = 0; x < width; ++x) {
            const unsigned char* p;
            if (bpp == 8) {
                if (src[x] >= colors) continue;  // stays black
                p = palette + 4 * src[x];
            } else {
                p = src + x * static_cast<uint64_t>(bpp / 8);
            }
            dst[x] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16;
        }
    }
    return true;
}
