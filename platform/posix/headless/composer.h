// The screen as the user would see it: every visible top-level window from the bottom of the
// z-order up, with colour keys left out and per-pixel alpha blended, over a black desktop.
#pragma once

#include <string>

#include "platform/posix/surface.h"

void ZemComposeScreen(CSurface& out);
// Writes 32-bit pixels (alpha ignored) as an RGB PNG.
bool ZemWritePng(const CSurface& pixels, const std::string& path);
