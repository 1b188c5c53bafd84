// The generated form-POST page: how a body becomes form fields, and that the address and the
// body reach the page only as complete, lossless script strings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "browser/form_post_page.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(FormPostPage, BodySplitsIntoDecodedPairs) {
    struct Case {
        std::string body;
        Pairs pairs;
    } cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"user=a%2Bb+c%26d&empty=", {{"user", "a+b c&d"}, {"empty", ""}}},
        {std::string("n=%00&raw=x\0y", 13),
         {{"n", std::string(1, '\0')}, {"raw", std::string("x\0y", 3)}}},
        {"flag&&k=v=w&", {{"flag", ""}, {"k", "v=w"}}},
        {"bad=%zz%4&t=%e6%b8%b8", {{"bad", "%zz%4"}, {"t", "\xE6\xB8\xB8"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitFormBody(Bytes(c.body)), c.pairs) << c.body;
    }
}

// The script string whose opening quote is at page[quote], decoded; fails when it holds
// anything but letters, digits and \u escapes. *end is the position of its closing quote.
std::u16string Literal(const std::string& page, size_t quote, size_t* end = nullptr) {
    std::u16string out;
    EXPECT_LT(quote, page.size());
    if (quote >= page.size()) return out;
    EXPECT_EQ(page[quote], '"');
    size_t i = quote + 1;
    for (; i < page.size() && page[i] != '"'; ++i) {
        char c = page[i];
        if (c == '\\') {
            EXPECT_EQ(page[i + 1], 'u');
            out.push_back(static_cast<char16_t>(std::stoul(page.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << "raw character " << c;
            out.push_back(static_cast<char16_t>(c));
        }
    }
    if (end != nullptr) *end = i;
    return out;
}

size_t After(const std::string& page, const std::string& marker) {
    size_t at = page.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return at == std::string::npos ? page.size() : at + marker.size();
}

TEST(FormPostPage, AddressAndFieldsAreEscapedWithoutLoss) {
    const std::string url = "http://127.0.0.1/p?q=\"</script><script>alert(1)</script>&x='\\";
    const std::string body = "n%22%3C%2Fscript%3E=%E6%B8%B8%F0%9F%98%80&bad=%FF";
    const std::string page = BuildFormPostPage(url, Bytes(body));

    // Nothing of the inputs ends the script early: the page's only script end is its own.
    EXPECT_EQ(page.find("</script>"), page.rfind("</script>"));
    EXPECT_EQ(page.find("alert(1)"), std::string::npos);

    EXPECT_EQ(Literal(page, After(page, "form.action = ")), std::u16string(url.begin(), url.end()));
    size_t nameEnd = 0;
    EXPECT_EQ(Literal(page, After(page, "var fields = [["), &nameEnd), u"n\"</script>");
    // U+6E38 and U+1F600 (a surrogate pair).
    EXPECT_EQ(Literal(page, nameEnd + 2), u"\u6e38\U0001F600");
    // A byte that is no UTF-8 becomes the replacement character.
    EXPECT_NE(page.find("[\"bad\",\"\\uFFFD\"]"), std::string::npos);
    EXPECT_NE(page.find("form.method = \"post\""), std::string::npos);
    EXPECT_NE(page.find("form.enctype = \"application/x-www-form-urlencoded\""), std::string::npos);
}

}  // namespace
