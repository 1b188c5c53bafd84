// Decoding of the packed device-independent bitmaps that bitmap resources hold (header,
// palette, pixel rows). Kept apart from the handle table so that it can be checked on its own:
// resources are build-time data today, but nothing here trusts their header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;  // top-down, width * height pixels 0x00RRGGBB
};

// False for anything other than an uncompressed 8, 24 or 32 bit picture whose header, palette
// and rows all lie within size bytes. An 8-bit index beyond the palette reads as black.
bool DecodeDib(const unsigned char* data, std::size_t size, DibPixels* out);
