// A device context: a memory DC over a selected bitmap, or a window DC over the pixels of the
// window's top-level window, with the drawing state GDI keeps per DC.
#pragma once

#include <vector>

#include "platform/posix/gdi_objects.h"
#include "platform/posix/win32_window.h"

// Where a DC draws: the surface, where the DC's (0, 0) lies in it, and the clip (surface
// coordinates).
struct CDrawTarget {
    CSurface* surface = nullptr;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    // The same place at device resolution, `scale` device pixels per logical one: a window on
    // a scaled display draws there too, and a bitmap loaded with a finer variant reads from it.
    // Null when there is none.
    CSurface* device = nullptr;
    int scale = 1;

    // The device-resolution view of this target (surface, origin and clip multiplied), for
    // targets with a device surface.
    CDrawTarget Device() const;
};

class CDeviceContext {
public:
    struct State {
        CBitmapObject* bitmap = nullptr;
        CFontObject* font = nullptr;
        CBrushObject* brush = nullptr;
        int bkMode = OPAQUE;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
    };

    static HDC ForWindow(HWND hwnd, const RECT* clientClip);  // null clip: the client area
    static HDC Memory();
    static CDeviceContext* From(HDC hdc);
    static bool Release(HDC hdc);

    bool memory = false;
    HWND hwnd = nullptr;
    bool screen = false;  // GetDC(NULL): draws nowhere
    RECT clientClip{0, 0, 0, 0};
    State state;
    std::vector<State> saved;

    // False when the DC has nowhere to draw (its window is gone, or it is the screen).
    bool Target(CDrawTarget* out);
};
