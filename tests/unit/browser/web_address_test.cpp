// Address parts and the prefix match the trusted-page checks rest on: a trusted address that
// only appears inside another address's query or fragment, or under another host, is not it.
#include <gtest/gtest.h>

#include <string>

#include "browser/web_address.h"
#include "platform/text/utf8_codec.h"

namespace {

TEST(WebAddress, SplitsQueryAndFragmentApart) {
    struct Case {
        const wchar_t* address;
        const wchar_t* scheme;
        const wchar_t* authority;
        const wchar_t* pathAndQuery;
        const wchar_t* query;
        const wchar_t* fragment;
    } cases[] = {
        {L"HTTP://h:81/p/q.html?a=1&b=2#f?x=1", L"http", L"h:81", L"/p/q.html?a=1&b=2", L"a=1&b=2",
         L"f?x=1"},
        {L"http://h/#wd_entergame=1", L"http", L"h", L"/", L"", L"wd_entergame=1"},
        {L"http://h?x#", L"http", L"h", L"?x", L"x", L""},
        {L"http://h\\evil/p", L"http", L"h", L"\\evil/p", L"", L""},
        {L"data:text/html,<a>?wd_entergame=1", L"data", L"", L"text/html,<a>?wd_entergame=1",
         L"wd_entergame=1", L""},
        {L"/relative?q", L"", L"", L"/relative?q", L"q", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.address));
        const CWebAddress parts = SplitWebAddress(c.address);
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.authority, c.authority);
        EXPECT_EQ(parts.pathAndQuery, c.pathAndQuery);
        EXPECT_EQ(parts.query, c.query);
        EXPECT_EQ(parts.fragment, c.fragment);
    }
}

TEST(WebAddress, PrefixMatchesSchemeHostAndPathNotTextAnywhere) {
    const std::wstring prefix = L"http://account.test:8080/login?go";
    struct Case {
        const wchar_t* address;
        bool matches;
    } cases[] = {
        {L"http://account.test:8080/login?go", true},
        {L"http://account.test:8080/login?go=abc&wd_returnlogin=1", true},
        {L"HTTP://Account.Test:8080/login?go#x", true},
        {L"http://evil.test/x?next=http://account.test:8080/login?go", false},
        {L"http://evil.test/#http://account.test:8080/login?go", false},
        {L"http://account.test:8080@evil.test/login?go", false},
        {L"http://account.test:8080.evil.test/login?go", false},
        {L"http://account.test:8081/login?go", false},
        {L"https://account.test:8080/login?go", false},
        {L"http://account.test:8080/Login?go", false},
        {L"http://account.test:8080/login", false},
        {L"javascript:'http://account.test:8080/login?go'", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWebPrefix(c.address, prefix), c.matches) << WideToUtf8(c.address);
    }
}

TEST(WebAddress, ScriptBlankAndEmptyAddressesStayInTheirDocument) {
    struct Case {
        const wchar_t* address;
        bool inDocument;
    } cases[] = {
        {L"javascript:void(0)", true},
        {L"JavaScript:alert(1)", true},
        {L"about:blank", true},
        {L"ABOUT:BLANK#x", true},
        {L"", true},
        {L"http://h/javascript:x", false},
        {L"about:config", false},
        {L"http://h/p.html", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInDocumentAddress(c.address), c.inDocument) << WideToUtf8(c.address);
}

}  // namespace
