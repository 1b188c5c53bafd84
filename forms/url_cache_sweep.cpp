#include "forms/url_cache_sweep.h"

#include <cstdlib>

void SweepUrlCache(IUrlCache& cache) {
    DWORD size = kUrlCacheFirstBufferSize;
    bool started = false;
    bool last = true;
    for (;;) {
        void* buffer = std::malloc(size > 0 ? size : 1);
        if (buffer == nullptr) break;  // out of memory: stop the whole clean-up
        if (!started) {
            started = cache.FindFirst(buffer, size);
            // A first entry found counts as a success even after a failed round: a first
            // entry too big for the buffer must not end the walk after its retry.
            if (started) {
                cache.Delete(buffer);
                last = true;
            }
        } else {
            last = cache.FindNext(buffer, size);
            if (last) cache.Delete(buffer);
        }
        if (!last) {
            std::free(buffer);
            break;
        }
        // Without an enumeration there is no next entry: that counts as the failure.
        while (started && cache.FindNext(buffer, size)) cache.Delete(buffer);
        last = false;
        std::free(buffer);
    }
    if (started) cache.Close();
}
