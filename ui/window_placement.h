// Where the launcher's windows stand: inside the work area of one monitor (never across two),
// centred in it with its left and top edges counted (panels on any side), and a window larger
// than the work area with its top edge and close button still inside. The arithmetic is
// separate from the monitor queries so that it can be checked on its own.
#pragma once

#include "platform/win32.h"

// The work area of the monitor that holds the pointer, or of the primary monitor.
RECT WorkAreaAtPointer();
// The work area of the monitor that holds the point, or of the nearest one.
RECT WorkAreaAtPoint(POINT point);
// The work area of the monitor that holds most of the window (the nearest when none does).
RECT WorkAreaOfWindow(HWND hwnd);

// The top-left corner of a width x height window centred in the work area. When the window is
// larger, its top edge stays inside and `keep` (window coordinates: its caption buttons) stays
// inside as far as the work area allows, the right edge of `keep` (the close button) first.
POINT CentredPlacement(const RECT& work, int width, int height, const RECT& keep);
// The same with the window's top-right corner as what must stay in sight.
POINT CentredPlacement(const RECT& work, int width, int height);
