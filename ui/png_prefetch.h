// A PNG resource decoded ahead, on a thread of its own, so that the decode runs beside the
// start's other work (the web view's set-up) instead of after it on the user-interface
// thread. Whoever draws the resource takes the finished pixels; nothing else changes.
#pragma once

#include <cstddef>

#include "ui/png_decoder.h"

// Starts decoding PNG resource id (type "PNG") of this program; a missing resource, a second
// call for the same resource or a thread that cannot be had does nothing.
void PrefetchPngResource(int id);

// When a prefetch of exactly these bytes was started: waits for it, hands over its result
// and pixels (once: a second take finds nothing) and returns true. Otherwise false.
bool TakePrefetchedPng(const void* data, std::size_t size, PngDecodeResult& result,
                       DecodedImage& out);
