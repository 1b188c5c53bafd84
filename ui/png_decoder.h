// Decoding of PNG data into 32-bit pixels with straight (not premultiplied) alpha, by the
// platform's image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Top-down rows of blue, green, red, alpha bytes; 4 * width bytes a row.
    std::vector<uint8_t> pixels;
};

enum class PngDecodeResult {
    Decoded,
    NotAnImage,  // the data does not decode
    NoStream,    // the in-memory stream (or loader) over the data could not be made
};

PngDecodeResult DecodePng(const void* data, std::size_t size, DecodedImage& out);

// Tests only: while set, making the in-memory stream fails as it does when memory runs out.
void FailPngStreamsForTesting(bool fail);
