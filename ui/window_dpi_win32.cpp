#include "ui/window_scale.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Windows before 10 (1607) have no per-window DPI: looked up at run time.
GetDpiForWindowFn PerWindowDpi() {
    static const GetDpiForWindowFn fn = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC found = user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        return reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(found));
    }();
    return fn;
}

UINT ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

double WindowDpiScale(HWND hwnd) {
    UINT dpi = 0;
    if (hwnd != nullptr && PerWindowDpi() != nullptr) dpi = PerWindowDpi()(hwnd);
    if (dpi == 0) dpi = ScreenDpi();
    return dpi == 0 ? 1.0 : static_cast<double>(dpi) / 96.0;
}
