// Address splitting: the libcurl build's own splitter must agree with WinINet's on what the
// request logic relies on. The same table runs in both builds.
#include <string>

#include <gtest/gtest.h>

#include "net/http_transport.h"

namespace {

struct Case {
    const wchar_t* url;
    UrlScheme scheme;
    const wchar_t* host;
    unsigned port;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* path;
};

TEST(CrackUrl, SplitsTheParts) {
    const Case cases[] = {
        {L"http://example.com/quarne/zem/official/app.ini", UrlScheme::Http, L"example.com", 80,
         L"", L"", L"/quarne/zem/official/app.ini"},
        {L"http://127.0.0.1:8080/ps.gif?gid=1&e1=a%20b", UrlScheme::Http, L"127.0.0.1", 8080, L"",
         L"", L"/ps.gif?gid=1&e1=a%20b"},
        {L"https://example.com/x", UrlScheme::Https, L"example.com", 443, L"", L"", L"/x"},
        {L"HTTP://Example.com:81/", UrlScheme::Http, L"Example.com", 81, L"", L"", L"/"},
        {L"http://bob:secret@example.com/a", UrlScheme::Http, L"example.com", 80, L"bob", L"secret",
         L"/a"},
        {L"ftp://example.com/file", UrlScheme::Other, L"example.com", 21, L"", L"", L"/file"},
    };
    for (const Case& c : cases) {
        CrackedUrl parts;
        ASSERT_TRUE(CrackUrl(c.url, parts)) << c.url;
        EXPECT_EQ(parts.scheme, c.scheme) << c.url;
        EXPECT_EQ(parts.host, c.host) << c.url;
        if (c.scheme != UrlScheme::Other) {
            EXPECT_EQ(parts.port, c.port) << c.url;
        }
        EXPECT_EQ(parts.user, c.user) << c.url;
        EXPECT_EQ(parts.password, c.password) << c.url;
        EXPECT_EQ(parts.path, c.path) << c.url;
    }
}

TEST(CrackUrl, RefusesWhatCannotBeSplit) {
    const std::wstring cases[] = {
        L"",
        L"example.com/app.ini",
        L"http://" + std::wstring(1100, L'h') + L"/x",
        L"http://example.com/" + std::wstring(1100, L'p'),
        L"http://" + std::wstring(300, L'u') + L":pw@example.com/x",
    };
    for (const std::wstring& url : cases) {
        CrackedUrl parts;
        EXPECT_FALSE(CrackUrl(url, parts)) << url.substr(0, 40);
    }
}

}  // namespace
