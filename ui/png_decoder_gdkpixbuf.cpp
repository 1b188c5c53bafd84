#include <gdk-pixbuf/gdk-pixbuf.h>

#include <atomic>

#include "ui/png_decoder.h"

namespace {

std::atomic<bool> g_failStreams{false};

}  // namespace

void FailPngStreamsForTesting(bool fail) { g_failStreams = fail; }

PngDecodeResult DecodePng(const void* data, std::size_t size, DecodedImage& out) {
    if (data == nullptr || size == 0) return PngDecodeResult::NotAnImage;
    // The loader is this library's stream over the data.
    GdkPixbufLoader* loader =
        g_failStreams ? nullptr : gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return PngDecodeResult::NoStream;
    bool ok = gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(data), size, nullptr) &&
              gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf != nullptr && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
        gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB) {
        const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
        out.width = w;
        out.height = h;
        out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const guchar* p = src + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
                uint8_t* q = &out.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = alpha ? p[3] : 255;
            }
        }
    } else {
        ok = false;
    }
    g_object_unref(loader);
    return ok ? PngDecodeResult::Decoded : PngDecodeResult::NotAnImage;
}
