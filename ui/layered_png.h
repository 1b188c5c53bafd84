// The backdrop's picture: a PNG resource with alpha drawn premultiplied, and pushed to a
// per-pixel-alpha layered window.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class CVelForm;

// The backdrop frame's resource (type "PNG").
inline constexpr int kBackdropPngId = 170;

// Straight to premultiplied alpha: each colour byte becomes (C * A + 127) / 255.
void PremultiplyAlpha(uint8_t* bgra, int width, int height, int pitch);

// Decodes the resource and draws it premultiplied at (0, 0) of dc at its natural size. True
// when drawn (or when it decoded to nothing), false when the resource is unavailable or the
// in-memory stream or picture for it cannot be made.
bool DrawPngResource(HRSRC resource, HDC dc);

// Makes the form's layered window show PNG resource 170 as its picture, at the screen
// origin; a missing resource leaves the window fully transparent.
void ApplyLayeredPng(CVelForm& form);
