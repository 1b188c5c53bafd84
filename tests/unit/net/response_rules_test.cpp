// The rules both builds apply to what a server answers: the announced length, where a
// redirect may lead, and which file names a download may take from an address.
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/download_name.h"
#include "net/redirect_rules.h"
#include "net/response_length.h"

namespace {

TEST(ResponseRules, ContentLength) {
    struct Case {
        const char* name;
        std::vector<std::string> lengths;
        std::vector<std::string> codings;
        LengthVerdict verdict;
        std::uint32_t length;
    } cases[] = {
        {"plain", {"300"}, {}, LengthVerdict::Known, 300},
        {"blanks around", {" 12\t"}, {}, LengthVerdict::Known, 12},
        {"zero", {"0"}, {}, LengthVerdict::Known, 0},
        {"largest 32-bit", {"4294967295"}, {}, LengthVerdict::Known, 4294967295u},
        {"the same twice", {"10", "10"}, {}, LengthVerdict::Known, 10},
        {"the same as a list", {"10, 10"}, {}, LengthVerdict::Known, 10},
        {"missing", {}, {}, LengthVerdict::Missing, 0},
        {"chunked without length", {}, {"chunked"}, LengthVerdict::Missing, 0},
        {"letters", {"abc"}, {}, LengthVerdict::Invalid, 0},
        {"digits then letters", {"12abc"}, {}, LengthVerdict::Invalid, 0},
        {"empty", {""}, {}, LengthVerdict::Invalid, 0},
        {"negative", {"-5"}, {}, LengthVerdict::Invalid, 0},
        {"plus sign", {"+5"}, {}, LengthVerdict::Invalid, 0},
        {"beyond 32 bits", {"4294967296"}, {}, LengthVerdict::Invalid, 0},
        {"two differing headers", {"10", "20"}, {}, LengthVerdict::Invalid, 0},
        {"differing list", {"10, 20"}, {}, LengthVerdict::Invalid, 0},
        {"length with chunked", {"300"}, {"chunked"}, LengthVerdict::Invalid, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t length = 0;
        EXPECT_EQ(JudgeContentLength(c.lengths, c.codings, length), c.verdict) << c.name;
        if (c.verdict == LengthVerdict::Known) {
            EXPECT_EQ(length, c.length) << c.name;
        }
    }
}

TEST(ResponseRules, RedirectTargets) {
    struct Case {
        const wchar_t* from;
        const wchar_t* location;
        const wchar_t* to;
    } cases[] = {
        {L"http://h:81/a/b?q=1", L"http://other/x", L"http://other/x"},
        {L"http://h:81/a/b?q=1", L"/x?y=2", L"http://h:81/x?y=2"},
        {L"http://h:81/a/b?q=1", L"c", L"http://h:81/a/c"},
        {L"http://h:81/a/b?q=1", L"?r=2", L"http://h:81/a/b?r=2"},
        {L"https://h/a", L"//g/p", L"https://g/p"},
        {L"http://h", L"x", L"http://h/x"},
        {L"http://h/a", L" /t ", L"http://h/t"},
        {L"http://h/a", L"file:///etc/hostname", L"file:///etc/hostname"},
    };
    for (const Case& c : cases) {
        std::wstring to;
        ASSERT_TRUE(ResolveRedirect(c.from, c.location, to))
            << std::string(c.location, c.location + wcslen(c.location));
        EXPECT_EQ(to, c.to);
    }
    std::wstring to;
    EXPECT_FALSE(ResolveRedirect(L"http://h/a", L"", to));
    EXPECT_FALSE(ResolveRedirect(L"http://h/a", L"/x\r\nSet-Cookie: a=b", to));
}

TEST(ResponseRules, RedirectSchemes) {
    struct Case {
        UrlScheme from, to;
        bool allowed;
    } cases[] = {
        {UrlScheme::Http, UrlScheme::Http, true},   {UrlScheme::Http, UrlScheme::Https, true},
        {UrlScheme::Https, UrlScheme::Https, true}, {UrlScheme::Https, UrlScheme::Http, false},
        {UrlScheme::Http, UrlScheme::Other, false}, {UrlScheme::Https, UrlScheme::Other, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedirectAllowed(c.from, c.to), c.allowed) << int(c.from) << " -> " << int(c.to);
    EXPECT_TRUE(IsRedirectStatus(302));
    EXPECT_FALSE(IsRedirectStatus(304));
    EXPECT_TRUE(RedirectKeepsMethod(307));
    EXPECT_FALSE(RedirectKeepsMethod(303));
}

TEST(ResponseRules, DownloadNames) {
    struct Case {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"app.ini", true},     {L"setup.exe", true}, {L"COM0", true},      {L"LPT10", true},
        {L"nullify.txt", true}, {L"CONFIG", true},    {L"a.nul", true},     {L"NUL", false},
        {L"nul", false},        {L"Nul.txt", false},  {L"CON", false},      {L"prn.log", false},
        {L"AUX", false},        {L"com1", false},     {L"COM9.bin", false}, {L"lpt1", false},
        {L"LPT9.x.y", false},   {L"NUL .txt", false}, {L".", false},        {L"..", false},
        {L"a/b", false},        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeDownloadName(c.name, false), c.safe)
            << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_TRUE(IsSafeDownloadName(L"", true));
}

}  // namespace
