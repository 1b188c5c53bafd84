// Finer pictures for windows on a scaled display: a window's device scale, and a bitmap's
// picture at that resolution beside its logical one.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/gdi_objects.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/zem_device_picture.h"

int ZemWindowDeviceScale(HWND hwnd) {
    CWindowManager& wm = CWindowManager::Get();
    std::lock_guard<std::recursive_mutex> guard(wm.lock);
    CWindow* top = wm.TopLevelOf(wm.Find(hwnd));
    return top != nullptr ? std::max(top->deviceScale, 1) : 1;
}

int ZemDisplayDeviceScale() {
    int scale = 1;
    for (const CMonitor& m : Backend().Monitors()) scale = std::max(scale, m.deviceScale);
    return scale;
}

BOOL ZemSetBitmapDetail(HBITMAP bitmap, const void* bgra, int width, int height, int scale) {
    CGdiObject* o = CGdiObject::From(bitmap);
    auto* b =
        o != nullptr && o->kind == CGdiKind::kBitmap ? static_cast<CBitmapObject*>(o) : nullptr;
    if (b == nullptr || bgra == nullptr || scale < 2 || width != b->surface.width * scale ||
        height != b->surface.height * scale)
        return FALSE;
    CSurface detail;
    detail.Allocate(width, height, false, 0);
    std::memcpy(detail.bits, bgra, sizeof(uint32_t) * static_cast<size_t>(width) * height);
    b->detail = std::move(detail);
    b->detailScale = scale;
    b->detailId = 0;  // a resource's own variant no longer replaces it
    return TRUE;
}
