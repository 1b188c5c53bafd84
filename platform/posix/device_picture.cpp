// Finer pictures for windows on a scaled display: a window's device scale, and a bitmap's
// picture at that resolution beside its logical one.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/posix/gdi_objects.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/zem_device_picture.h"

namespace {

CBitmapObject* BitmapOf(HBITMAP handle) {
    CGdiObject* o = CGdiObject::From(handle);
    return o != nullptr && o->kind == CGdiKind::kBitmap ? static_cast<CBitmapObject*>(o) : nullptr;
}

}  // namespace

int ZemWindowDeviceScale(HWND hwnd) {
    CWindowManager& wm = CWindowManager::Get();
    std::lock_guard<std::recursive_mutex> guard(wm.lock);
    CWindow* top = wm.TopLevelOf(wm.Find(hwnd));
    return top != nullptr ? std::max(top->deviceScale, 1) : 1;
}

BOOL ZemSetBitmapDetail(HBITMAP bitmap, HBITMAP fine, int scale) {
    CBitmapObject* b = BitmapOf(bitmap);
    CBitmapObject* f = BitmapOf(fine);
    if (b == nullptr || f == nullptr || b == f || scale < 2 ||
        f->surface.width != b->surface.width * scale ||
        f->surface.height != b->surface.height * scale)
        return FALSE;
    CSurface detail;
    detail.Allocate(f->surface.width, f->surface.height, false, 0);
    for (int y = 0; y < detail.height; ++y)
        std::memcpy(detail.Row(y), f->surface.Row(y),
                    sizeof(uint32_t) * static_cast<size_t>(detail.width));
    b->detail = std::move(detail);
    b->detailScale = scale;
    b->detailId = 0;  // a resource's own variant no longer replaces it
    return TRUE;
}
