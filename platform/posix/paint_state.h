// Update regions. The subset keeps the bounding box of a window's update region (Win32 keeps
// the region itself); BeginPaint reports and clips to that box.
#pragma once

#include "platform/posix/window_record.h"

// The first window of the thread (within `filter` and its children when given) that has a
// non-empty update region.
HWND ZemWindowNeedingPaint(DWORD thread, HWND filter);
// Adds a client rectangle (null: the whole client area) to the update region of a visible window.
void ZemInvalidate(CWindow* w, const RECT* rect, bool erase);
void ZemValidate(CWindow* w, const RECT* rect);
// Shows the window's pixels: tells the backend which part of the top-level window changed.
void ZemPresent(CWindow* w, const RECT* clientRect);
