#include "ui/layered_device.h"

#include "platform/posix/zem_device_picture.h"
#include "res/resource.h"
#include "ui/layered_png.h"
#include "ui/png_prefetch.h"

void PrefetchLayeredDeviceArt(int id) {
    if (ZemDisplayDeviceScale() > 1) PrefetchPngResource(id + ZEM_RES_2X_OFFSET);
}

void AddLayeredDevicePicture(HWND hwnd, HBITMAP bitmap, int id, SIZE size) {
    const int k = ZemWindowDeviceScale(hwnd);
    if (k <= 1 || size.cx <= 0 || size.cy <= 0) return;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC png = FindResourceW(module, MAKEINTRESOURCEW(id + ZEM_RES_2X_OFFSET), L"PNG");
    if (png == nullptr) return;
    // Drawn over the fully transparent picture a new section is, a premultiplied picture is
    // itself: it is handed over as it is. At scale 2 and the art's own size that is the 2x art
    // pixel for pixel.
    CPixels fine;
    bool drawable = false;
    if (DecodePngResource(png, SIZE{size.cx * k, size.cy * k}, fine, &drawable))
        ZemSetBitmapDetail(bitmap, fine.bgra.data(), fine.width, fine.height, k);
}
