// Layered windows: a colour key or constant alpha over the painted pixels, or a per-pixel
// alpha picture given by UpdateLayeredWindow (then the window is never painted).
#include <algorithm>
#include <cstring>

#include "platform/posix/backend.h"
#include "platform/posix/device_context.h"
#include "platform/posix/paint_state.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

// The cx x cy picture at from in the source target, as UpdateLayeredWindow keeps it: per-pixel
// alpha as it is, otherwise opaque; the key colour made transparent and a constant alpha
// applied when asked for. Pixels outside the source's clip stay transparent.
CSurface LayeredPicture(const CDrawTarget& t, POINT from, int cx, int cy, COLORREF key,
                        const BLENDFUNCTION* blend, DWORD flags) {
    CSurface picture;
    ZemAllocateWindowPicture(picture, cx, cy, true);
    uint32_t keyPixel = PixelFromColor(key & 0xFFFFFF);
    uint32_t constant = (flags & ULW_ALPHA) && blend != nullptr ? blend->SourceConstantAlpha : 255;
    bool perPixel = (flags & ULW_ALPHA) && blend != nullptr && (blend->AlphaFormat & AC_SRC_ALPHA);
    // The usual picture, per-pixel alpha with no key and no constant, copies row by row.
    const bool plain = perPixel && !(flags & ULW_COLORKEY) && constant == 255;
    for (int y = 0; y < cy; ++y) {
        int sy = t.origin.y + from.y + y;
        if (sy < t.clip.top || sy >= t.clip.bottom) continue;
        if (plain) {
            const int left = std::max(0, t.clip.left - (t.origin.x + from.x));
            const int right = std::min(cx, t.clip.right - (t.origin.x + from.x));
            if (left < right) {
                std::memcpy(picture.Row(y) + left, t.surface->Row(sy) + t.origin.x + from.x + left,
                            sizeof(uint32_t) * static_cast<size_t>(right - left));
            }
            continue;
        }
        for (int x = 0; x < cx; ++x) {
            int sx = t.origin.x + from.x + x;
            if (sx < t.clip.left || sx >= t.clip.right) continue;
            uint32_t p = t.surface->At(sx, sy);
            if (!perPixel) p = (p & 0xFFFFFF) | 0xFF000000u;
            if ((flags & ULW_COLORKEY) && (p & 0xFFFFFF) == keyPixel) p = 0;
            if (constant != 255) {
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    out |= ((((p >> shift) & 0xFF) * constant + 127) / 255) << shift;
                p = out;
            }
            picture.Row(y)[x] = p;
        }
    }
    return picture;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    CWindow* w = CWindowManager::Get().Find(hwnd);
    if (w == nullptr || w->IsChild() || !(w->exStyle & WS_EX_LAYERED) ||
        w->layered == CLayeredMode::kUpdated) {
        SetLastError(87);
        return FALSE;
    }
    bool first = w->layered == CLayeredMode::kNone;
    w->layered = CLayeredMode::kAttributes;
    w->colorKeyed = (flags & LWA_COLORKEY) != 0;
    w->colorKey = key & 0xFFFFFF;
    w->constantAlpha = (flags & LWA_ALPHA) != 0;
    w->alpha = alpha;
    Backend().WindowPlaced(*w);
    if (first) ZemInvalidate(w, nullptr, true);
    ZemPresent(w, nullptr);
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* dstPoint, SIZE* size, HDC src, POINT* srcPoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
    CWindow* w = CWindowManager::Get().Find(hwnd);
    if (w == nullptr || w->IsChild() || !(w->exStyle & WS_EX_LAYERED) ||
        w->layered == CLayeredMode::kAttributes) {
        SetLastError(87);
        return FALSE;
    }
    int cx = size != nullptr ? size->cx : w->Width();
    int cy = size != nullptr ? size->cy : w->Height();
    if (cx < 0 || cy < 0) return FALSE;
    UINT swp = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING;
    if (dstPoint == nullptr) swp |= SWP_NOMOVE;
    if (size == nullptr) swp |= SWP_NOSIZE;
    if (src != nullptr) {
        CDeviceContext* dc = CDeviceContext::From(src);
        CDrawTarget t;
        if (dc == nullptr || !dc->Target(&t)) return FALSE;
        POINT from = srcPoint != nullptr ? *srcPoint : POINT{0, 0};
        // The painted pixels go first (unless they are what is copied): the new picture may
        // take their place in memory.
        if (t.surface != &w->surface && t.surface != &w->device && t.device != &w->device) {
            w->surface = CSurface{};
            w->device = CSurface{};
        }
        CSurface picture = LayeredPicture(t, from, cx, cy, key, blend, flags);
        // A source drawn finer at the window's device scale gives the display its picture at
        // that resolution too, so it is shown pixel for pixel rather than enlarged.
        const int k = w->deviceScale;
        if (k > 1 && t.device != nullptr && t.scale == k) {
            w->ulwDevice = LayeredPicture(t.Device(), POINT{from.x * k, from.y * k}, cx * k, cy * k,
                                          key, blend, flags);
            w->ulwDeviceScale = k;
        } else {
            w->ulwDevice = CSurface{};
            w->ulwDeviceScale = 0;
        }
        w->ulw = std::move(picture);
        w->layered = CLayeredMode::kUpdated;
        w->hasUpdate = false;
        w->surface = CSurface{};  // never painted from now on: the picture replaces it
    }
    // The window moves without WM_WINDOWPOSCHANGING; its size follows the picture.
    int x = dstPoint != nullptr ? dstPoint->x : w->rect.left;
    int y = dstPoint != nullptr ? dstPoint->y : w->rect.top;
    ZemSetWindowPos(hwnd, nullptr, x, y, cx, cy, swp);
    if ((w = CWindowManager::Get().Find(hwnd)) != nullptr) {
        Backend().WindowPlaced(*w);
        ZemPresent(w, nullptr);
    }
    return TRUE;
}
