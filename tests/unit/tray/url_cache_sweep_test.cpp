// The URL-cache walk against a cache that behaves as WinINet's does: a find into a buffer too
// small fails, reports the size needed and stays where it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/url_cache_sweep.h"

namespace {

struct FakeEntry {
    std::string url;
    DWORD size;  // bytes the entry needs in the buffer
};

class CFakeCache : public IUrlCache {
public:
    explicit CFakeCache(std::vector<FakeEntry> entries) : m_entries(std::move(entries)) {}

    bool FindFirst(void* buffer, DWORD& size) override {
        ++firstCalls;
        sizes.push_back(size);
        if (m_entries.empty()) return false;
        m_next = 0;
        if (!Fill(buffer, size)) return false;
        m_open = true;
        return true;
    }
    bool FindNext(void* buffer, DWORD& size) override {
        ++nextCalls;
        sizes.push_back(size);
        if (!m_open || m_next >= m_entries.size()) return false;
        return Fill(buffer, size);
    }
    void Delete(const void* buffer) override {
        deleted.push_back(static_cast<const char*>(buffer));
    }
    void Close() override {
        ++closes;
        m_open = false;
    }

    int firstCalls = 0, nextCalls = 0, closes = 0;
    std::vector<DWORD> sizes;  // the buffer size each find was given
    std::vector<std::string> deleted;

private:
    bool Fill(void* buffer, DWORD& size) {
        const FakeEntry& e = m_entries[m_next];
        if (e.size > size) {
            size = e.size;
            return false;
        }
        // The whole claimed size is written, so a buffer smaller than the size it was given
        // shows up under the address sanitizer.
        std::memset(buffer, 'x', e.size);
        std::memcpy(buffer, e.url.c_str(), e.url.size() + 1);
        ++m_next;
        return true;
    }

    std::vector<FakeEntry> m_entries;
    size_t m_next = 0;
    bool m_open = false;
};

std::vector<std::string> Urls(const std::vector<FakeEntry>& entries) {
    std::vector<std::string> out;
    for (const FakeEntry& e : entries) out.push_back(e.url);
    return out;
}

TEST(UrlCacheSweep, EmptyCacheEndsAfterTheSecondFailedFirstFind) {
    CFakeCache cache({});
    SweepUrlCache(cache);
    EXPECT_EQ(cache.firstCalls, 2);
    EXPECT_EQ(cache.nextCalls, 0);
    EXPECT_TRUE(cache.deleted.empty());
    EXPECT_EQ(cache.closes, 0);
}

TEST(UrlCacheSweep, DeletesEveryEntryWhateverSizeItNeeds) {
    struct Case {
        const char* name;
        std::vector<FakeEntry> entries;
        std::vector<DWORD> bufferSizes;  // distinct sizes the finds were given, in order
    } cases[] = {
        {"small entries", {{"http://a/1", 300}, {"http://a/2", 400}, {"http://a/3", 500}}, {4096}},
        {"one large entry in the middle",
         {{"http://a/1", 300}, {"http://a/big", 5000}, {"http://a/3", 200}},
         {4096, 5000}},
        {"a large first entry", {{"http://a/big", 6000}, {"http://a/2", 300}}, {4096, 6000}},
        {"ever larger entries",
         {{"http://a/1", 5000}, {"http://a/2", 7000}, {"http://a/3", 9000}},
         {4096, 5000, 7000, 9000}},
        {"a single entry", {{"http://a/only", 4096}}, {4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeCache cache(c.entries);
        SweepUrlCache(cache);
        EXPECT_EQ(cache.deleted, Urls(c.entries));
        EXPECT_EQ(cache.closes, 1);
        std::vector<DWORD> distinct;
        for (DWORD s : cache.sizes)
            if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
        EXPECT_EQ(distinct, c.bufferSizes);
        // The end: the failed find after the last entry and one more.
        EXPECT_EQ(cache.sizes.size(), c.entries.size() + (c.bufferSizes.size() - 1) + 2);
    }
}

}  // namespace
