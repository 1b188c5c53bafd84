// Linux only, not part of the Win32 API: pictures drawn finer for windows on a scaled display
// (the toolkit's device scale, e.g. GDK_SCALE=2), where the subset keeps logical coordinates.
#pragma once

#include "platform/posix/win32_types.h"

// Device pixels per logical pixel of the display the top-level window holding hwnd is shown
// on; 1 for no window and on a display that does not scale (headless unless a test sets it).
int ZemWindowDeviceScale(HWND hwnd);

// Gives bitmap the pixels of fine as the same picture drawn at scale times its resolution
// (copied; fine stays the caller's). Drawing from a memory DC that holds bitmap onto a window
// of that device scale then draws those pixels, and UpdateLayeredWindow from it shows them
// pixel for pixel; drawing into it draws into both. False, changing nothing, unless fine is
// exactly scale times the bitmap's size and scale is above 1.
BOOL ZemSetBitmapDetail(HBITMAP bitmap, HBITMAP fine, int scale);
