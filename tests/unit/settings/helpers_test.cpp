/*
 * Checks the small text, number, GUID, address and time helpers, mostly by running tables of
 * inputs against exact results. Bad input is part of the contract: depending on the helper it
 * gives an empty string, 0 or false. Results that differ from run to run are tested indirectly,
 * GUIDs by their form and uniqueness and times against the C and C++ libraries. The tests are
 * independent of one another and can run in any order.
 */
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

#include <cwctype>
#include <set>

#include "settings/helpers.h"
#include "settings/local_time.h"

namespace {

// Built from the platform's own separator, so the same expectations hold on Windows and Linux.
const std::wstring kSep(1, kPathSeparator);

// Adding the separator twice changes nothing, and an empty path stays empty instead of turning
// into the root.
TEST(Helpers, AddBackslash) {
    EXPECT_EQ(AddBackslash(L""), L"");
    EXPECT_EQ(AddBackslash(L"a"), L"a" + kSep);
    EXPECT_EQ(AddBackslash(L"a" + kSep), L"a" + kSep);
    EXPECT_EQ(AddBackslash(kSep), kSep);
}

// In "aabb" the match at index 1 is cut out, leaving "ab"; the search resumes at index 1 and so
// does not see the new match at index 0. An empty token, which would match everywhere, leaves the
// text as it is.
TEST(Helpers, RemoveAll) {
    struct Case {
        const wchar_t* text;
        const wchar_t* token;
        const wchar_t* expected;
    } cases[] = {
        {L"3.0.0.1", L".", L"3001"},
        {L"2016-08-05", L"-", L"20160805"},
        // The search goes on where the removal happened, so a token rebuilt by a removal
        // stays.
        {L"aabb", L"ab", L"ab"},
        {L"abc", L"", L"abc"},
        {L"", L"x", L""},
        {L"xxx", L"x", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveAll(c.text, c.token), c.expected) << c.text;
}

// A GUID has 36 characters, 4 of them hyphens, so 32 remain.
TEST(Helpers, RemoveAllOfGuidKeeps32Characters) {
    const std::wstring guid = NewGuidString();
    const std::wstring plain = RemoveAll(guid, L"-");
    EXPECT_EQ(plain.size(), 32u);
    EXPECT_EQ(plain.find(L'-'), std::wstring::npos);
}

// The separator ends a piece rather than standing between two. So "a,,b," gives three pieces with
// no empty one at the end, "," gives one empty piece, and an empty text gives none.
TEST(Helpers, SplitString) {
    using V = std::vector<std::wstring>;
    EXPECT_EQ(SplitString(L',', L"a,,b,"), (V{L"a", L"", L"b"}));
    EXPECT_EQ(SplitString(L',', L""), V{});
    EXPECT_EQ(SplitString(L',', L","), V{L""});
    EXPECT_EQ(SplitString(L',', L",a"), (V{L"", L"a"}));
    EXPECT_EQ(SplitString(L'-', L"3000-3100"), (V{L"3000", L"3100"}));
    EXPECT_EQ(SplitString(L',', L"3000"), V{L"3000"});
}

// Leading white space and one sign are accepted, then digits up to the first other character. A
// number outside the int range gives 0 and is not clamped: 2147483647 is kept, 2147483648 becomes
// 0. The smallest int is written as a subtraction because 2147483648 by itself does not fit an
// int.
TEST(Helpers, ParseInt) {
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L" 42abc", 42},
        {L"abc", 0},
        {L"", 0},
        {L"99999999999", 0},
        {L"-17", -17},
        {L"+8", 8},
        {L"\t\n 3001", 3001},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"2147483648", 0},
        {L"- 5", 0},
        {L"12 34", 12},
        {L"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << c.text;
}

TEST(Helpers, NewGuidStringFormatAndUniqueness) {
    std::set<std::wstring> seen;
    for (int i = 0; i < 50; ++i) {
        const std::wstring guid = NewGuidString();
        ASSERT_EQ(guid.size(), 36u) << guid;
        for (std::size_t k = 0; k < guid.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(guid[k], L'-') << guid;
            else
                EXPECT_TRUE(std::iswxdigit(guid[k]) && !std::iswlower(guid[k])) << guid;
        }
        seen.insert(guid);
    }
    // The set drops repeats, so 50 entries mean that no two of the 50 GUIDs were equal.
    EXPECT_EQ(seen.size(), 50u);
}

// The first three fields are stored low byte first, so 01 02 03 04 is printed as 04030201 and 05
// 06 as 0605. The last eight bytes are printed in the order they are stored.
TEST(Helpers, FormatGuidUsesGuidFieldLayout) {
    const unsigned char bytes[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                     0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0xf0};
    EXPECT_EQ(FormatGuid(bytes), L"04030201-0605-0807-090A-0B0C0D0E0FF0");
}

TEST(Helpers, IsWebAddress) {
    struct Case {
        const wchar_t* url;
        bool expected;
    } cases[] = {
        {L"http://127.0.0.1/zem/", true},
        {L"HTTPS://x.example/", true},
        {L"HtTp://x", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"ftp://x", false},
        {L"", false},
        {L"httpx://x", false},
        {L"/usr/bin/xterm", false},
        {L"-h http://x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.expected) << c.url;
}

// A null input returns false and leaves the output as it was. An empty input is a success and
// overwrites it: narrow still holds "abc 123" before the last conversion.
TEST(Helpers, NarrowAndWide) {
    std::string narrow = "kept";
    EXPECT_FALSE(ToNarrow(nullptr, narrow));
    EXPECT_EQ(narrow, "kept");
    std::wstring wide = L"kept";
    EXPECT_FALSE(ToWide(nullptr, wide));
    EXPECT_EQ(wide, L"kept");

    ASSERT_TRUE(ToNarrow(L"abc 123", narrow));
    EXPECT_EQ(narrow, "abc 123");
    ASSERT_TRUE(ToWide("abc 123", wide));
    EXPECT_EQ(wide, L"abc 123");
    ASSERT_TRUE(ToNarrow(L"", narrow));
    EXPECT_EQ(narrow, "");
}

TEST(Helpers, HexLower) {
    unsigned char bytes[16];
    // Multiples of 17 have two equal hex digits: 10 * 17 = 170 is aa. Together the bytes show each
    // digit once in both positions.
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i * 17);
    EXPECT_EQ(HexLower(bytes), L"00112233445566778899aabbccddeeff");
    const unsigned char digest[16] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                      0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    EXPECT_EQ(HexLower(digest), L"d41d8cd98f00b204e9800998ecf8427e");
}

// The name must be followed directly by "=", so wd_serverx does not match, but text before the
// name is allowed, so xwd_server does. The first match wins, and the value ends at the next "&".
TEST(Helpers, GetUrlParam) {
    struct Case {
        const wchar_t* name;
        const wchar_t* url;
        const wchar_t* expected;
    } cases[] = {
        {L"wd_server", L"http://h/p?xwd_server=5&y=1", L"5"},
        {L"wd_server", L"http://h/p?a=1&wd_server=7", L"7"},
        {L"wd_server", L"http://h/p?wd_server=&y=1", L""},
        {L"wd_server", L"http://h/p?wd_serverx=1", L""},
        {L"wd_username", L"http://h/?wd_username=bob&wd_username=eve", L"bob"},
        {L"a", L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetUrlParam(c.name, c.url), c.expected) << c.url;
}

TEST(Helpers, FormatLocalTime) {
    // One reading of the clock serves both sides, so a change of day during the test cannot make
    // them differ.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    wchar_t expected[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::swprintf(expected, 32, L"%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    EXPECT_EQ(FormatLocalTime(L"%Y%m%d", now), expected);
    EXPECT_EQ(FormatLocalTime(L"%Y%m%d%H%M%S", now).size(), 14u);
    EXPECT_EQ(FormatLocalTime(L"%Y-%m-%d %H:%M:%S", now).size(), 19u);
    // More than 127 characters does not fit.
    EXPECT_EQ(FormatLocalTime(std::wstring(130, L'x'), now), L"");
    EXPECT_EQ(FormatLocalTime(std::wstring(127, L'x'), now).size(), 127u);
}

// Times past January 2038, where the 32-bit Windows runtime's time_t ends: the clock's file
// time converts, and the local calendar formats them (the year holds in every time zone).
TEST(Helpers, TimesAfter2038) {
    const std::int64_t july2040 = 2224756800;  // 2040-07-01T12:00:00Z
    // File times count steps of 100 nanoseconds from 1601. The input is therefore the Unix time
    // plus the 11644473600 seconds between 1601 and 1970, times ten million.
    EXPECT_EQ(july2040, UnixSecondsFromFileTime(
                            (static_cast<std::uint64_t>(july2040) + 11644473600ULL) * 10000000ULL));
    EXPECT_EQ(L"2040-07-01", FormatLocalTime(L"%Y-%m-%d", july2040));
    // 2 to the power of 32 seconds falls in February 2106. Another 180 days lead to August, far
    // enough from New Year for any time zone.
    EXPECT_EQ(L"2106", FormatLocalTime(L"%Y", 4294967296LL + 86400 * 180));
    // The clock itself reads the same second as the C++ library's.
    const std::int64_t library = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_LE(std::llabs(CurrentUtcSeconds() - library), 5);
}

// The result is whatever follows the last slash, query included: "ps.gif?a=1/2" gives "2". Without
// a slash, or with one at the end, it is empty.
TEST(Helpers, UrlFileName) {
    EXPECT_EQ(UrlFileName(L"http://h/quarne/zem/official/app.ini"), L"app.ini");
    EXPECT_EQ(UrlFileName(L"http://h/ps.gif?a=1/2"), L"2");
    EXPECT_EQ(UrlFileName(L"http://h/dir/"), L"");
    EXPECT_EQ(UrlFileName(L"noslash"), L"");
    EXPECT_EQ(UrlFileName(L"http://h/get?f=x.exe"), L"get?f=x.exe");
}

}  // namespace
