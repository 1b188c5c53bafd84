// What the window manager knows about one window and one class. Shared by the window, message,
// paint, input and layered files and by the backends; not visible to the launcher.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/posix/surface.h"
#include "platform/posix/win32_window.h"

struct CWindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

enum class CLayeredMode { kNone, kAttributes, kUpdated };

struct CWindow {
    HWND handle = nullptr;
    std::shared_ptr<CWindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD windows only
    HWND owner = nullptr;   // top-level windows created with a parent
    DWORD thread = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::wstring text;
    // Screen coordinates for top-level windows, parent-client coordinates for children. The
    // subset's windows have no non-client area: the client rectangle is the window rectangle.
    RECT rect{};
    RECT restoreRect{};          // placement before minimising
    std::vector<HWND> children;  // front to back
    bool destroyed = false;

    // Painting.
    bool hasUpdate = false;
    RECT update{};  // bounding box of the update region, client coordinates
    bool erasePending = false;
    bool everPainted = false;

    // Layered windows.
    CLayeredMode layered = CLayeredMode::kNone;
    bool colorKeyed = false;
    COLORREF colorKey = 0;
    bool constantAlpha = false;
    BYTE alpha = 255;
    CSurface ulw;  // premultiplied picture given by UpdateLayeredWindow
    // The same picture at ulwDeviceScale times the resolution (0: none), when the bitmap it
    // came from had one: what a display of that device scale shows instead of enlarging ulw.
    CSurface ulwDevice;
    int ulwDeviceScale = 0;

    CSurface surface;  // what the window shows (top-level windows; children draw into it)
    // Device pixels per logical pixel of the display the window is on (the toolkit's scale;
    // 1 headless). Above 1 every drawing call on the window is also made at that resolution
    // into `device` (scaled rectangles and fonts, the bitmaps' finer variants), which is what
    // the display shows and cuts its shape from; `surface` stays the logical picture that
    // GetPixel, hit tests and the headless composition read.
    int deviceScale = 1;
    CSurface device;
    void* backendData = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};
