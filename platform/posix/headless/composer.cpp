/*
 * Builds the desktop picture in memory and writes pixels to a PNG. The composer holds the window
 * manager's lock while it walks the windows, takes for each either its own surface or its layered
 * picture, clips that to the screen and merges it by the layering mode into an opaque result. The
 * PNG writer does not depend on this and takes a surface from its caller.
 */
#include "platform/posix/headless/composer.h"

#include <cairo.h>

#include <cstring>

#include "platform/posix/backend.h"
#include "platform/posix/window_manager.h"

namespace {

// Expects src colours already multiplied by their alpha. Half-transparent white 0x80808080 gives
// 128 over black and 128 + 127 = 255 over white. The clamp keeps a colour larger than its alpha
// from spilling into the next channel.
inline uint32_t Over(uint32_t dst, uint32_t src) {
    uint32_t a = src >> 24, out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        uint32_t v = s + (d * (255 - a) + 127) / 255;
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

// One alpha for the whole window; the pixel's own alpha is ignored. White over black with a = 128
// gives (255 * 128 + 127) / 255 = 128, the 127 rounding to nearest.
inline uint32_t Mix(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void ZemComposeScreen(CSurface& out) {
    CWindowManager& wm = CWindowManager::Get();
    RECT screen = Backend().screen;
    out.Allocate(screen.right - screen.left, screen.bottom - screen.top, false, 0xFF000000u);
    std::lock_guard<std::recursive_mutex> guard(wm.lock);
    for (auto it = wm.zOrder.rbegin(); it != wm.zOrder.rend(); ++it) {
        CWindow* w = wm.Find(*it);
        if (w == nullptr || !(w->style & WS_VISIBLE)) continue;
        bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
        // A layered window that has been given neither attributes nor a picture yet shows nothing.
        if (layered && w->layered == CLayeredMode::kNone) continue;
        bool picture = layered && w->layered == CLayeredMode::kUpdated;
        const CSurface& src = picture ? w->ulw : w->surface;
        uint32_t key = PixelFromColor(w->colorKey);
        bool keyed = layered && w->layered == CLayeredMode::kAttributes && w->colorKeyed;
        bool constant = layered && w->layered == CLayeredMode::kAttributes && w->constantAlpha;
        for (int y = 0; y < src.height; ++y) {
            // Window rows become screen rows here; with rect.top 10 above the screen's top, rows 0
            // to 9 come out negative and are skipped.
            int sy = w->rect.top + y - screen.top;
            if (sy < 0 || sy >= out.height) continue;
            const uint32_t* srow = src.Row(y);
            uint32_t* drow = out.Row(sy);
            for (int x = 0; x < src.width; ++x) {
                int sx = w->rect.left + x - screen.left;
                if (sx < 0 || sx >= out.width) continue;
                uint32_t p = srow[x];
                if (picture) {
                    drow[sx] = Over(drow[sx], p);
                } else if (keyed && (p & 0xFFFFFF) == key) {
                    continue;
                } else if (constant) {
                    drow[sx] = Mix(drow[sx], p, w->alpha);
                } else {
                    drow[sx] = p | 0xFF000000u;
                }
            }
        }
    }
}

bool ZemWritePng(const CSurface& pixels, const std::string& path) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pixels.height; ++y) {
        // Copied row by row because cairo's stride may be wider than width * 4.
        std::memcpy(data + static_cast<size_t>(y) * stride, pixels.Row(y),
                    static_cast<size_t>(pixels.width) * 4);
    }
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}
