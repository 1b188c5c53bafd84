// Device contexts and their drawing state.
#include "platform/posix/device_context.h"

#include <mutex>
#include <set>

#include "platform/posix/paint_state.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

// Creates device contexts, tracks the live ones and works out the surface one draws on. An HDC is
// the object's address, accepted only while it is in the set behind g_dcMutex, so functions that
// use a handle look it up through From first. A bitmap's selectedCount counts the current and
// saved states holding it; selecting, saving, restoring and releasing must keep it in step. Window
// contexts draw into the top-level window's surface, and giving one back presents the window.
std::mutex g_dcMutex;
std::set<CDeviceContext*>& Contexts() {
    static std::set<CDeviceContext*>* contexts = new std::set<CDeviceContext*>;
    return *contexts;
}

CBitmapObject* DefaultBitmap() {
    static CBitmapObject* bitmap = [] {
        auto* b = new CBitmapObject(true);
        b->surface.Allocate(1, 1, false, 0);
        CGdiObject::Register(b);
        return b;
    }();
    return bitmap;
}

// Registration comes last, so From cannot find the context before its defaults are set.
HDC Add(CDeviceContext* dc) {
    dc->state.font = ZemDefaultFont();
    dc->state.brush = static_cast<CBrushObject*>(GetStockObject(WHITE_BRUSH));
    std::lock_guard<std::mutex> guard(g_dcMutex);
    Contexts().insert(dc);
    return reinterpret_cast<HDC>(dc);
}

}  // namespace

// A null or unknown window marks the context as the screen, for which Target fails.
HDC CDeviceContext::ForWindow(HWND hwnd, const RECT* clientClip) {
    CWindow* w = CWindowManager::Get().Find(hwnd);
    auto* dc = new CDeviceContext;
    dc->hwnd = hwnd;
    dc->screen = w == nullptr;
    if (w != nullptr)
        dc->clientClip = clientClip != nullptr ? *clientClip : RECT{0, 0, w->Width(), w->Height()};
    return Add(dc);
}

HDC CDeviceContext::Memory() {
    auto* dc = new CDeviceContext;
    dc->memory = true;
    dc->state.bitmap = DefaultBitmap();
    // Counted here because Release takes one off for the bitmap in the state.
    DefaultBitmap()->selectedCount++;
    return Add(dc);
}

CDeviceContext* CDeviceContext::From(HDC hdc) {
    std::lock_guard<std::mutex> guard(g_dcMutex);
    auto* dc = reinterpret_cast<CDeviceContext*>(hdc);
    // The address is compared, not followed, so a handle already released gives null.
    return Contexts().count(dc) ? dc : nullptr;
}

bool CDeviceContext::Release(HDC hdc) {
    CDeviceContext* dc = From(hdc);
    if (dc == nullptr) return false;
    {
        // Taken after From returns, since From locks the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(g_dcMutex);
        Contexts().erase(dc);
    }
    if (dc->state.bitmap != nullptr) dc->state.bitmap->selectedCount--;
    for (const State& saved : dc->saved) {
        if (saved.bitmap != nullptr) saved.bitmap->selectedCount--;
    }
    delete dc;
    return true;
}

bool CDeviceContext::Target(CDrawTarget* out) {
    if (memory) {
        if (state.bitmap == nullptr) return false;
        out->surface = &state.bitmap->surface;
        out->origin = POINT{0, 0};
        out->clip = RECT{0, 0, out->surface->width, out->surface->height};
        if (state.bitmap->detailScale > 1) {
            out->device = &state.bitmap->detail;
            out->scale = state.bitmap->detailScale;
        }
        return true;
    }
    if (screen) return false;
    CWindowManager& wm = CWindowManager::Get();
    CWindow* w = wm.Find(hwnd);
    CWindow* top = wm.TopLevelOf(w);
    if (w == nullptr || top == nullptr) return false;
    POINT o = wm.ScreenOrigin(w), t = wm.ScreenOrigin(top);
    out->surface = &top->surface;
    // A child at screen (130, 80) in a top-level window at (100, 50) gets origin (30, 30).
    out->origin = POINT{o.x - t.x, o.y - t.y};
    RECT clip = clientClip;
    RECT client{0, 0, w->Width(), w->Height()};
    // clientClip dates from creation, so it is cut to the window's present size, then moved to
    // surface coordinates and cut to the surface.
    IntersectRect(&clip, &clip, &client);
    OffsetRect(&clip, out->origin.x, out->origin.y);
    RECT whole{0, 0, top->surface.width, top->surface.height};
    IntersectRect(&out->clip, &clip, &whole);
    if (CSurface* device = ZemDevicePicture(top)) {
        out->device = device;
        out->scale = top->deviceScale;
    }
    return true;
}

// Needs a non-null device. At scale 2 an origin of (30, 30) becomes (60, 60) and a clip from 10 to
// 50 becomes 20 to 100, then is cut to the device surface.
CDrawTarget CDrawTarget::Device() const {
    CDrawTarget d;
    d.surface = device;
    d.origin = POINT{origin.x * scale, origin.y * scale};
    d.clip = RECT{clip.left * scale, clip.top * scale, clip.right * scale, clip.bottom * scale};
    RECT whole{0, 0, device->width, device->height};
    IntersectRect(&d.clip, &d.clip, &whole);
    d.scale = scale;
    return d;
}

HDC GetDC(HWND hwnd) {
    if (hwnd != nullptr && !IsWindow(hwnd)) return nullptr;
    return CDeviceContext::ForWindow(hwnd, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr || dc->memory) return 0;
    // Presented before Release, which deletes dc; the window is the one stored in the context, not
    // the hwnd argument.
    if (CWindow* w = CWindowManager::Get().Find(dc->hwnd)) ZemPresent(w, nullptr);
    return CDeviceContext::Release(hdc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC) { return CDeviceContext::Memory(); }

BOOL DeleteDC(HDC hdc) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr) return FALSE;
    if (!dc->memory) {
        if (CWindow* w = CWindowManager::Get().Find(dc->hwnd)) ZemPresent(w, nullptr);
    }
    return CDeviceContext::Release(hdc);
}

int SaveDC(HDC hdc) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr) return 0;
    dc->saved.push_back(dc->state);
    // The saved copy holds the bitmap too. The returned depth starts at 1 and can be passed to
    // RestoreDC.
    if (dc->state.bitmap != nullptr) dc->state.bitmap->selectedCount++;
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr) return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // With three states saved, -1 gives index 2, the newest, and 1 gives index 0, the oldest; 0
    // gives -1 and is refused.
    int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count) return FALSE;
    while (static_cast<int>(dc->saved.size()) > index + 1) {
        if (dc->saved.back().bitmap != nullptr) dc->saved.back().bitmap->selectedCount--;
        dc->saved.pop_back();
    }
    // The current state gives up its hold; the saved one's count passes to dc->state with the
    // copy, so nothing is added.
    if (dc->state.bitmap != nullptr) dc->state.bitmap->selectedCount--;
    dc->state = dc->saved.back();
    dc->saved.pop_back();
    return TRUE;
}

int SetBkMode(HDC hdc, int mode) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    return dc == nullptr ? 0 : dc->state.bkMode;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr) return CLR_INVALID;
    COLORREF old = dc->state.textColor;
    dc->state.textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    return dc == nullptr ? CLR_INVALID : dc->state.textColor;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    CGdiObject* o = CGdiObject::From(object);
    if (dc == nullptr || o == nullptr) return nullptr;
    switch (o->kind) {
        case CGdiKind::kBitmap: {
            if (!dc->memory) return nullptr;
            auto* b = static_cast<CBitmapObject*>(o);
            CBitmapObject* old = dc->state.bitmap;
            // Reselecting the same bitmap must return before the count test, which would refuse a
            // non-stock one.
            if (old == b) return old;
            if (b->selectedCount > 0 && !b->stock)
                return nullptr;  // a bitmap lives in one DC at a time
            b->selectedCount++;
            if (old != nullptr) old->selectedCount--;
            dc->state.bitmap = b;
            return old;
        }
        case CGdiKind::kFont: {
            CFontObject* old = dc->state.font;
            dc->state.font = static_cast<CFontObject*>(o);
            return old;
        }
        case CGdiKind::kBrush: {
            CBrushObject* old = dc->state.brush;
            dc->state.brush = static_cast<CBrushObject*>(o);
            return old;
        }
        // Pens are not kept in the state; returning the pen itself keeps the call from looking
        // like a failure.
        case CGdiKind::kPen:
            return o;
    }
    return nullptr;
}
