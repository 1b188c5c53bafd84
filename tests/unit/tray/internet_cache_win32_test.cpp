// The user's WinINet URL cache is emptied, entries that need more than the first buffer
// included; an empty cache ends the clean-up at once.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <wininet.h>

#include <string>
#include <vector>

#include "forms/internet_cache.h"

namespace {

// An entry is made in three steps: the cache hands out a file name, the file is written, and the
// commit ties it to the URL. Only after the commit can the URL be found.
bool AddEntry(const std::wstring& url) {
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(url.c_str(), 0, L"txt", file, 0)) return false;
    HANDLE h =
        CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, "cached", 6, &written, nullptr);
    // The file was opened without sharing, so the handle has to be closed before the commit can
    // open it.
    CloseHandle(h);
    FILETIME none{};
    return CommitUrlCacheEntryW(url.c_str(), file, none, none, NORMAL_CACHE_ENTRY, nullptr, 0,
                                nullptr, nullptr) != FALSE;
}

// No buffer is passed, so an entry that exists normally fails with ERROR_INSUFFICIENT_BUFFER; that
// error therefore means present.
bool InCache(const std::wstring& url) {
    DWORD size = 0;
    if (GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size)) return true;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

bool CacheIsEmpty() {
    std::vector<BYTE> buffer(65536);
    DWORD size = static_cast<DWORD>(buffer.size());
    HANDLE find = FindFirstUrlCacheEntryW(
        nullptr, reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data()), &size);
    // An entry too large for the buffer also makes the find fail, but with another error, so the
    // cache is still reported as not empty.
    if (find == nullptr) return GetLastError() == ERROR_NO_MORE_ITEMS;
    FindCloseUrlCache(find);
    return false;
}

TEST(InternetCacheWindows, ClearsEveryEntryIncludingLargeOnes) {
    std::vector<std::wstring> urls = {
        L"http://127.0.0.1/zem/a.js",
        L"http://127.0.0.1/zem/" + std::wstring(2000, L'l') +
            L".png",  // more than 4096 bytes of entry
        L"http://127.0.0.1/zem/c.css",
    };
    for (const std::wstring& url : urls) ASSERT_TRUE(AddEntry(url)) << GetLastError();
    // Without this check the entries' absence after the clean-up would prove nothing.
    for (const std::wstring& url : urls) ASSERT_TRUE(InCache(url));
    ClearInternetCache();
    for (const std::wstring& url : urls) EXPECT_FALSE(InCache(url));
    EXPECT_TRUE(CacheIsEmpty());
}

TEST(InternetCacheWindows, EmptyCacheEndsAndStaysEmpty) {
    ClearInternetCache();
    ASSERT_TRUE(CacheIsEmpty());
    // The first clean-up has removed whatever was there, so only the empty case is timed. The
    // unsigned difference stays right when the tick count wraps.
    DWORD start = GetTickCount();
    ClearInternetCache();
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_TRUE(CacheIsEmpty());
}

}  // namespace
