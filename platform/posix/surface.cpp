/*
 * Switches a surface between its own vector and adopted pixels, repointing bits each time so that
 * Row and At read both alike.
 */
#include "platform/posix/surface.h"

#include <utility>

void CSurface::Allocate(int w, int h, bool bottomUpRows, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    bottomUp = bottomUpRows;
    holder_.reset();
    // The extra element keeps bits non-null for an empty surface: 0 by 5 still stores one pixel.
    store_.assign(static_cast<size_t>(width) * height + 1, fill);
    bits = store_.data();
}

void CSurface::Adopt(int w, int h, uint32_t* pixels, std::shared_ptr<void> holder) {
    width = w;
    height = h;
    bottomUp = false;
    store_ = std::vector<uint32_t>();
    holder_ = std::move(holder);
    bits = pixels;
}
