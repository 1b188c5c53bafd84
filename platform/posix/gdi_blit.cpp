// Pixel operations between device contexts. Stretching samples the nearest source pixel;
// colour operations write the colour with alpha 0, copies move all 32 bits.
#include <algorithm>
#include <vector>

#include "platform/posix/device_context.h"

namespace {

// Fills rectangles, reads and writes single pixels, and copies, keys or blends blocks between
// device contexts. The block operations hand a small per-pixel function to Stretch, which resolves
// both contexts to surfaces, clips the destination and maps each pixel back to its source. Fills
// and single pixels resolve their target the same way but touch the surface directly. Blending
// works on 8-bit channels in integers, rounded to the nearest value, and expects sources with
// alpha to be premultiplied.
struct CSource {
    CDrawTarget target;
    int x, y, cx, cy;
};

// Calls op(dst, src) for every destination pixel inside the clip whose source pixel exists.
// A plain copy (kCopy) repeats the row above where both come from the same source row, as
// they do when a small picture is stretched over a window.
template <bool kCopy, typename Op>
void StretchPixels(const CDrawTarget& dt, int x, int y, int cx, int cy, const CDrawTarget& st,
                   int x1, int y1, int cx1, int cy1, Op op) {
    int left = std::max<int>(dt.origin.x + x, dt.clip.left),
        right = std::min<int>(dt.origin.x + x + cx, dt.clip.right);
    int top = std::max<int>(dt.origin.y + y, dt.clip.top),
        bottom = std::min<int>(dt.origin.y + y + cy, dt.clip.bottom);
    if (left >= right || top >= bottom) return;
    // Source column of every destination column, computed once per call.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(right - left));
    bool everyColumn = true;
    for (int px = left; px < right; ++px) {
        int i = px - (dt.origin.x + x);
        int sx = st.origin.x + x1 + static_cast<int>(static_cast<long long>(i) * cx1 / cx);
        bool outside = sx < st.clip.left || sx >= st.clip.right;
        everyColumn = everyColumn && !outside;
        columns[static_cast<size_t>(px - left)] = outside ? -1 : sx;
    }
    // The source and destination never share a surface here when rows are repeated: the row
    // above then still holds what this one would get.
    const bool repeat = kCopy && everyColumn && st.surface != dt.surface;
    int lastSy = -1;
    const uint32_t* lastRow = nullptr;
    for (int py = top; py < bottom; ++py) {
        int j = py - (dt.origin.y + y);
        int sy = st.origin.y + y1 + static_cast<int>(static_cast<long long>(j) * cy1 / cy);
        if (sy < st.clip.top || sy >= st.clip.bottom) continue;
        uint32_t* drow = dt.surface->Row(py) + left;
        const int count = right - left;
        if (repeat && sy == lastSy) {
            std::copy(lastRow, lastRow + count, drow);
            continue;
        }
        const uint32_t* srow = st.surface->Row(sy);
        const int* map = columns.data();
        for (int n = 0; n < count; ++n) {
            if (map[n] >= 0) op(drow[n], srow[map[n]]);
        }
        lastSy = sy;
        lastRow = drow;
    }
}

template <bool kCopy = false, typename Op>
bool Stretch(HDC dstDc, int x, int y, int cx, int cy, HDC srcDc, int x1, int y1, int cx1, int cy1,
             Op op) {
    CDeviceContext* d = CDeviceContext::From(dstDc);
    CDeviceContext* s = CDeviceContext::From(srcDc);
    if (d == nullptr || s == nullptr) return false;
    CDrawTarget dt, st;
    if (!d->Target(&dt)) return true;  // nothing visible to draw on
    if (!s->Target(&st)) return false;
    if (cx <= 0 || cy <= 0 || cx1 <= 0 || cy1 <= 0) return cx >= 0 && cy >= 0;
    StretchPixels<kCopy>(dt, x, y, cx, cy, st, x1, y1, cx1, cy1, op);
    if (dt.device == nullptr) return true;
    // The device picture: from the source's variant drawn at the same scale when it has one
    // (the art drawn finer), otherwise from its pixels, each repeated (never smoothed, so a
    // key colour stays exactly itself).
    const int k = dt.scale;
    if (s->memory && s->state.bitmap != nullptr && ZemBitmapDetail(s->state.bitmap)) s->Target(&st);
    if (st.device != nullptr && st.scale == k)
        StretchPixels<kCopy>(dt.Device(), x * k, y * k, cx * k, cy * k, st.Device(), x1 * k, y1 * k,
                             cx1 * k, cy1 * k, op);
    else
        StretchPixels<kCopy>(dt.Device(), x * k, y * k, cx * k, cy * k, st, x1, y1, cx1, cy1, op);
    return true;
}

inline uint32_t BlendChannel(uint32_t dst, uint32_t src, uint32_t alpha) {
    // Adding 127 rounds to nearest: src 200 over dst 100 at alpha 128 is (25600 + 12700 + 127) /
    // 255 = 150.
    return (src * alpha + dst * (255 - alpha) + 127) / 255;
}

// Premultiplied source over destination, every channel including alpha.
inline uint32_t Over(uint32_t dst, uint32_t src) {
    uint32_t a = src >> 24, out = 0;
    // The two common cases of a skin, exactly as the sum below works them out.
    if (a == 255 || dst == 0) return src;
    if (src == 0) return dst;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // The source is added unscaled because it already carries its alpha: s 64 with a 128 over
        // d 200 gives 64 + 100 = 164. The cap matters when a channel is larger than its alpha
        // allows; without it the sum would spill into the next channel.
        out |= std::min<uint32_t>(255, s + (d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

inline uint32_t ScaleAll(uint32_t src, uint32_t alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((src >> shift) & 0xFF) * alpha + 127) / 255) << shift;
    return out;
}

inline uint32_t Constant(uint32_t dst, uint32_t src, uint32_t alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= BlendChannel((dst >> shift) & 0xFF, (src >> shift) & 0xFF, alpha) << shift;
    return out;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    COLORREF color;
    if (dc == nullptr || rect == nullptr) return 0;
    if (!ZemBrushColor(brush, &color)) return 1;
    CDrawTarget t;
    if (!dc->Target(&t)) return 1;
    uint32_t pixel = PixelFromColor(color);
    auto fill = [pixel](const CDrawTarget& on, const RECT& r) {
        int left = std::max<int>(on.origin.x + r.left, on.clip.left),
            right = std::min<int>(on.origin.x + r.right, on.clip.right);
        int top = std::max<int>(on.origin.y + r.top, on.clip.top),
            bottom = std::min<int>(on.origin.y + r.bottom, on.clip.bottom);
        for (int y = top; y < bottom; ++y)
            std::fill(on.surface->Row(y) + left, on.surface->Row(y) + std::max(left, right), pixel);
    };
    fill(t, *rect);
    if (t.device != nullptr) {
        const int k = t.scale;
        fill(t.Device(), RECT{rect->left * k, rect->top * k, rect->right * k, rect->bottom * k});
    }
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    CDrawTarget t;
    if (dc == nullptr || !dc->Target(&t)) return CLR_INVALID;
    int px = t.origin.x + x, py = t.origin.y + y;
    if (px < t.clip.left || px >= t.clip.right || py < t.clip.top || py >= t.clip.bottom)
        return CLR_INVALID;
    return ColorFromPixel(t.surface->At(px, py) & 0xFFFFFF);
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
    if (rop == BLACKNESS || rop == WHITENESS) {
        RECT r{x, y, x + cx, y + cy};
        HBRUSH brush =
            static_cast<HBRUSH>(GetStockObject(rop == BLACKNESS ? BLACK_BRUSH : WHITE_BRUSH));
        return FillRect(dst, &r, brush) != 0;
    }
    return Stretch(dst, x, y, cx, cy, src, x1, y1, cx, cy, [](uint32_t& d, uint32_t s) { d = s; });
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1,
                DWORD) {
    return Stretch<true>(dst, x, y, cx, cy, src, x1, y1, cx1, cy1,
                         [](uint32_t& d, uint32_t s) { d = s; });
}

BOOL TransparentBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1,
                    int cy1, UINT transparent) {
    if (cx < 0 || cy < 0 || cx1 < 0 || cy1 < 0) return FALSE;
    uint32_t key = PixelFromColor(transparent & 0xFFFFFF);
    return Stretch(dst, x, y, cx, cy, src, x1, y1, cx1, cy1, [key](uint32_t& d, uint32_t s) {
        if ((s & 0xFFFFFF) != key) d = s;
    });
}

BOOL AlphaBlend(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1,
                BLENDFUNCTION blend) {
    CDeviceContext* s = CDeviceContext::From(src);
    CDrawTarget st;
    if (s == nullptr || !s->Target(&st) || blend.BlendOp != AC_SRC_OVER) return FALSE;
    if (cx < 0 || cy < 0 || cx1 < 0 || cy1 < 0 || x1 < 0 || y1 < 0 ||
        st.origin.x + x1 + cx1 > st.clip.right || st.origin.y + y1 + cy1 > st.clip.bottom) {
        SetLastError(87);  // ERROR_INVALID_PARAMETER
        return FALSE;
    }
    uint32_t constant = blend.SourceConstantAlpha;
    if (blend.AlphaFormat & AC_SRC_ALPHA) {
        if (constant == 255)
            return Stretch(dst, x, y, cx, cy, src, x1, y1, cx1, cy1,
                           [](uint32_t& d, uint32_t v) { d = Over(d, v); });
        return Stretch(dst, x, y, cx, cy, src, x1, y1, cx1, cy1,
                       [constant](uint32_t& d, uint32_t v) { d = Over(d, ScaleAll(v, constant)); });
    }
    return Stretch(dst, x, y, cx, cy, src, x1, y1, cx1, cy1,
                   [constant](uint32_t& d, uint32_t v) { d = Constant(d, v, constant); });
}

// The drawing calls above write to the surface at once, so there is no batch to flush.
BOOL GdiFlush(void) { return TRUE; }
