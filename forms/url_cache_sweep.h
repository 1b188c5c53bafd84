// The walk that empties a URL cache entry by entry: find the first entry, then the next ones,
// deleting each; a find that fails for want of room reports the size it needs and the next
// round retries with a buffer of that size. Two failed finds in a row end the walk (the usual
// end: no more entries).
#pragma once

#include "platform/win32.h"

// The cache as the walk sees it; the Windows build puts WinINet behind it.
class IUrlCache {
public:
    virtual ~IUrlCache() = default;
    // Starts an enumeration; true when one was started (an entry is in the buffer). On failure
    // size may have been set to the size the entry needs.
    virtual bool FindFirst(void* buffer, DWORD& size) = 0;
    virtual bool FindNext(void* buffer, DWORD& size) = 0;
    // Deletes the entry the last successful find put in the buffer.
    virtual void Delete(const void* buffer) = 0;
    // Ends the enumeration, if one was started.
    virtual void Close() = 0;
};

// First buffer size in bytes.
inline constexpr DWORD kUrlCacheFirstBufferSize = 4096;

void SweepUrlCache(IUrlCache& cache);
