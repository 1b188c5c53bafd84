// The WinINet URL cache of the current user, emptied entry by entry.
#include "platform/win32.h"

#include <wininet.h>

#include "forms/internet_cache.h"
#include "forms/url_cache_sweep.h"

namespace {

class CWinInetCache : public IUrlCache {
public:
    bool FindFirst(void* buffer, DWORD& size) override {
        m_find = FindFirstUrlCacheEntryW(nullptr, static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer),
                                         &size);
        return m_find != nullptr;
    }
    bool FindNext(void* buffer, DWORD& size) override {
        return FindNextUrlCacheEntryW(m_find, static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer),
                                      &size) != FALSE;
    }
    void Delete(const void* buffer) override {
        // Deletion results are not checked: an entry in use stays, the walk goes on.
        DeleteUrlCacheEntryW(
            static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(buffer)->lpszSourceUrlName);
    }
    void Close() override {
        if (m_find != nullptr) FindCloseUrlCache(m_find);
        m_find = nullptr;
    }

private:
    HANDLE m_find = nullptr;
};

}  // namespace

void ClearInternetCache() {
    CWinInetCache cache;
    SweepUrlCache(cache);
}
