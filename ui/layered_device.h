// The backdrop's picture at the display's device resolution, where the display shows a
// window's logical pixels finer (the Linux build on a scaled desktop keeps logical coordinates
// and scales each window itself). Windows draws at the window's DPI already and needs nothing.
#pragma once

#include "platform/win32.h"

// Starts decoding the 2x art of PNG resource id ahead (png_prefetch.h) when a monitor of the
// display is scaled, so that AddLayeredDevicePicture finds it done; nothing elsewhere.
void PrefetchLayeredDeviceArt(int id);

// Gives bitmap (the layered picture at the window's logical size, selected into no DC or into
// a memory DC) the 2x art of PNG resource id drawn at the window's device scale, so that
// UpdateLayeredWindow from it is shown pixel for pixel. Nothing where the window's display is
// not scaled, the art is missing or the platform draws at the device resolution itself.
void AddLayeredDevicePicture(HWND hwnd, HBITMAP bitmap, int id, SIZE size);
