// Operations shared between the window files: activation, placement and destruction.
#pragma once

#include "platform/posix/window_record.h"

void ZemActivate(HWND hwnd, int how, bool raise);
// The active window is going away or being hidden: activate the next visible top-level
// window of the same thread, or none.
void ZemActivateOther(HWND leaving);
BOOL ZemSetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// A blank top-level window picture of that size, from the display when it offers one.
void ZemAllocateWindowPicture(CSurface& surface, int width, int height, bool alpha);
// Allocates the top-level window's pixels for its current size (and its device pixels at its
// device scale).
void ZemResizeSurface(CWindow* w);
// The display shows the top-level window at `scale` device pixels per logical pixel: its
// device picture is made anew at that resolution and the whole window is to be repainted.
void ZemSetDeviceScale(CWindow* w, int scale);
// The top-level window's device picture, made (blank, like a new window's pixels) on the first
// drawing; null at device scale 1 and for a window shown by UpdateLayeredWindow.
CSurface* ZemDevicePicture(CWindow* w);
// What the display shows of the top-level window: its device picture (the painted one, or the
// finer UpdateLayeredWindow picture) at its device scale when it has one, otherwise its logical
// pixels (the painted surface or the layered picture). *scale is the device pixels per logical
// pixel of what is returned.
const CSurface& ZemShownPicture(const CWindow& w, int* scale);
