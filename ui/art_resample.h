// Resizing the skin's pictures to a window's scale. Colour-keyed pictures: key pixels count as
// fully transparent while filtering, a drawn pixel keeps only what its opaque neighbours give,
// and a pixel less than half covered by them becomes the key again, so no blend of the key
// colour with the art (a pink rim) is ever drawn. Pictures with alpha are filtered
// premultiplied. Both take an area average, which at an exact multiple down is the mean of
// whole blocks and at the same size is the picture itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

// A 32-bit picture: top-down rows of blue, green, red and a fourth byte (alpha or unused).
struct CPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

// The picture at width x height; every output pixel is either exactly key (its fourth byte 0)
// or a colour that is not key. The input's fourth byte is ignored.
CPixels ResampleKeyed(const CPixels& source, int width, int height, COLORREF key);
// The premultiplied-alpha picture at width x height.
CPixels ResamplePremultiplied(const CPixels& source, int width, int height);

// The length of a picture side at scale (at least 1 for a non-empty side).
int ScaledArtLength(int length, double scale);
