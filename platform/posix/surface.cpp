/*
 * Sizes and fills the pixel storage that `bits` points into.
 */
#include "platform/posix/surface.h"

void CSurface::Allocate(int w, int h, bool bottomUpRows, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    bottomUp = bottomUpRows;
    // The extra element gives even an empty surface a valid `bits`.
    store_.assign(static_cast<size_t>(width) * height + 1, fill);
    bits = store_.data();
}
