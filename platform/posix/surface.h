// A 32-bit BGRA pixel buffer (0xAARRGGBB in memory order B, G, R, A), top-down or bottom-up as
// the bitmap it backs. Window contents, bitmaps and DIB sections are all surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSurface {
public:
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    uint32_t* bits = nullptr;

    CSurface() = default;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;
    // Moving keeps the pixel storage (and so `bits`) where it is.
    CSurface(CSurface&&) = default;
    CSurface& operator=(CSurface&&) = default;

    void Allocate(int w, int h, bool bottomUpRows, uint32_t fill = 0);
    // Top-down pixels someone else made (a display's shared picture), kept alive by holder
    // for as long as the surface uses them.
    void Adopt(int w, int h, uint32_t* pixels, std::shared_ptr<void> holder);
    // What holds adopted pixels; null for the surface's own.
    void* Holder() const { return holder_.get(); }
    uint32_t* Row(int y) {
        return bits + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width;
    }
    const uint32_t* Row(int y) const {
        return bits + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width;
    }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

private:
    std::vector<uint32_t> store_;
    std::shared_ptr<void> holder_;
};

// COLORREF 0x00BBGGRR to a pixel 0x00RRGGBB and back.
inline uint32_t PixelFromColor(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t ColorFromPixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
