#include "ui/layered_device.h"

#include "platform/posix/zem_device_picture.h"
#include "res/resource.h"
#include "ui/layered_png.h"

void AddLayeredDevicePicture(HWND hwnd, HBITMAP bitmap, int id, SIZE size) {
    const int k = ZemWindowDeviceScale(hwnd);
    if (k <= 1 || size.cx <= 0 || size.cy <= 0) return;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC png = FindResourceW(module, MAKEINTRESOURCEW(id + ZEM_RES_2X_OFFSET), L"PNG");
    if (png == nullptr) return;
    // A fresh 32-bit section is fully transparent, as the logical one the picture was drawn on.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx * k;
    info.bmiHeader.biHeight = -size.cy * k;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP fine = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (fine != nullptr) {
        HGDIOBJ old = SelectObject(memory, fine);
        // At scale 2 and the art's own size the 2x art is drawn as it is, pixel for pixel.
        if (DrawPngResource(png, memory, SIZE{size.cx * k, size.cy * k}))
            ZemSetBitmapDetail(bitmap, fine, k);
        SelectObject(memory, old);
        DeleteObject(fine);
    }
    DeleteDC(memory);
}
