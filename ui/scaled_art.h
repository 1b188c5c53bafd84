// The skin's bitmaps at a window's scale. At scale 1 a resource is loaded as it is; at any
// other scale the nearest variant at or above the scale (the 2x one above 1, when it exists)
// is resized with the key-safe filter (art_resample.h), so a keyed picture never shows a
// blend of the key colour. The backdrop's alpha picture likewise, filtered premultiplied.
#pragma once

#include "platform/win32.h"
#include "ui/art_resample.h"

// The bitmap resource id at scale as a new bitmap the caller owns; null when missing. Its size
// is the 1x size at scale, or size when that is not empty (the control's scaled rectangle,
// whose rounded edges can make it a pixel wider or higher).
HBITMAP LoadScaledBitmap(HINSTANCE module, int id, double scale, SIZE size = SIZE{0, 0});
// Whether a scale differs from 1 by more than rounding: below that the 1x art is drawn as is.
bool IsUnscaled(double scale);

// A bitmap's pixels (blue, green, red, unused) and a 32-bit bitmap made from pixels.
bool ReadBitmapPixels(HBITMAP bitmap, CPixels& out);
HBITMAP CreateBitmapFromPixels(const CPixels& pixels);
