// The backdrop's picture: a PNG resource with alpha drawn premultiplied, and pushed to a
// per-pixel-alpha layered window.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "ui/art_resample.h"

class CVelForm;

// The backdrop frame's resource (type "PNG").
inline constexpr int kBackdropPngId = 170;

// Straight to premultiplied alpha: each colour byte becomes (C * A + 127) / 255.
void PremultiplyAlpha(uint8_t* bgra, int width, int height, int pitch);

// The resource decoded and premultiplied, filtered to size when that is not empty and not its
// own size. True when decoded; false when the resource or the in-memory stream or picture for
// it is unavailable (*drawable false) or it does not decode to a picture (*drawable true).
bool DecodePngResource(HRSRC resource, SIZE size, CPixels& out, bool* drawable);

// Decodes the resource and draws it premultiplied at (0, 0) of dc at its natural size, or
// filtered to size when that is not empty. True when drawn (or when it decoded to nothing),
// false when the resource is unavailable or the in-memory stream or picture for it cannot be
// made.
bool DrawPngResource(HRSRC resource, HDC dc, SIZE size = SIZE{0, 0});

// Makes the form's layered window show PNG resource 170 as its picture at the form's scale, at
// the screen origin; a missing resource leaves the window fully transparent.
void ApplyLayeredPng(CVelForm& form);
