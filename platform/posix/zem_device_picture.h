// Linux only, not part of the Win32 API: pictures drawn finer for windows on a scaled display
// (the toolkit's device scale, e.g. GDK_SCALE=2), where the subset keeps logical coordinates.
#pragma once

#include "platform/posix/win32_types.h"

// Device pixels per logical pixel of the display the top-level window holding hwnd is shown
// on; 1 for no window and on a display that does not scale (headless unless a test sets it).
int ZemWindowDeviceScale(HWND hwnd);

// The largest device scale of the display's monitors (1 without a display): whether anything
// is worth preparing at a finer resolution before the windows exist.
int ZemDisplayDeviceScale();

// Gives bitmap the picture bgra (top-down rows of 4 * width bytes, blue, green, red, alpha) as
// the same picture drawn at scale times its resolution (copied). Drawing from a memory DC that
// holds bitmap onto a window of that device scale then draws those pixels, and
// UpdateLayeredWindow from it shows them pixel for pixel; drawing into it draws into both.
// False, changing nothing, unless width and height are exactly scale times the bitmap's size
// and scale is above 1.
BOOL ZemSetBitmapDetail(HBITMAP bitmap, const void* bgra, int width, int height, int scale);
