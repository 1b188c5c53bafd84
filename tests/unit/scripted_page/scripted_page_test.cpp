/*
 * Feeds short HTML snippets and addresses to FindLinkById, FindTitle and ResolveLink and compares
 * each answer with an exact text. The first two search page text, and ResolveLink turns a link,
 * relative or absolute, into a full address. All three answer with an empty string when there is
 * nothing to return. The tests share no state and need neither a browser nor a network.
 */
#include <gtest/gtest.h>

#include "browser/scripted_page.h"

namespace {

// An empty href is the expected answer both for an element that is not found and for one without a
// usable link, so the two look the same to a caller.
struct LinkCase {
    const char* page;
    const char* id;
    const char* href;
};

TEST(ScriptedPage, FindsTheLinkOfTheElementWithThatId) {
    const LinkCase cases[] = {
        {R"p(<a class="btn" id="back" href="/zem/wd/back.html?wd_returnlogin=1">x</a>)p", "back",
         "/zem/wd/back.html?wd_returnlogin=1"},
        {R"p(<a class="btn" id="authorise" href="/login?go=qq&amp;user=qq_player">x</a>)p",
         "authorise", "/login?go=qq&user=qq_player"},
        // The id attribute comes after the href, and another element's id only starts the same.
        {R"p(<a id="backup" href="/no">a</a><a href="/yes" id="back">b</a>)p", "back", "/yes"},
        // A link that only runs a script, an element without a link, no such element.
        {R"p(<a id="qq" href="#" onclick="return qq()">QQ</a>)p", "qq", ""},
        {R"p(<button class="btn" id="start" type="submit">go</button>)p", "start", ""},
        {R"p(<a id="back" href="/x">x</a>)p", "front", ""},
        // The id text outside any tag is no element.
        {R"p(<p>write id="back" here</p><a href="/x">x</a>)p", "back", ""},
        {R"p(<a id="back" href="/x">)p", "", ""},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.href, FindLinkById(c.page, c.id));
    }
}

// A title counts only when its closing tag is there; otherwise the result is empty, not the rest
// of the page.
TEST(ScriptedPage, FindsTheTitle) {
    EXPECT_EQ("Zemrath - s1", FindTitle("<html><head><title>Zemrath - s1</title></head></html>"));
    EXPECT_EQ("", FindTitle("<html><head></head></html>"));
    EXPECT_EQ("", FindTitle("<title>never closed"));
}

// A link with a leading slash replaces everything after host and port. A bare name replaces the
// last part of the path, and slashes in the query do not count: index.html?x=/y/z becomes
// start.html in the same folder. A full address is returned unchanged, and a base without a host
// gives an empty result.
TEST(ScriptedPage, ResolvesLinksAgainstThePageAddress) {
    struct Case {
        const wchar_t* base;
        const wchar_t* link;
        const wchar_t* result;
    } cases[] = {
        {L"http://127.0.0.1:8/zem/wd/start.html?a=1", L"/zem/wd/back.html?wd_returnlogin=1",
         L"http://127.0.0.1:8/zem/wd/back.html?wd_returnlogin=1"},
        {L"http://127.0.0.1:8/zem/wd/index.html?x=/y/z", L"start.html",
         L"http://127.0.0.1:8/zem/wd/start.html"},
        {L"http://127.0.0.1:8", L"/login", L"http://127.0.0.1:8/login"},
        {L"http://127.0.0.1:8/a", L"http://other/b", L"http://other/b"},
        {L"about:blank", L"/login", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.link);
        EXPECT_EQ(std::wstring(c.result), ResolveLink(c.base, c.link));
    }
}

}  // namespace
