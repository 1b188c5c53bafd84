// How our store rewrites INI text: one key changes, every other line stays byte for byte.
#include <gtest/gtest.h>

#include "settings/ini_text.h"

namespace {

TEST(IniText, SetKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        const wchar_t* before;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* after;
    } cases[] = {
        {"replace in place, comments and blank lines kept",
         L"; launcher settings\r\n[Common]\r\n; counter\r\nRunCount = 9\r\n\r\nRefer=r\r\n",
         L"common", L"RUNCOUNT", L"10",
         L"; launcher settings\r\n[Common]\r\n; counter\r\nRunCount =10\r\n\r\nRefer=r\r\n"},
        {"new key after the section's last line, before blank lines", L"[A]\nx=1\n\n[B]\ny=2\n",
         L"A", L"z", L"3", L"[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"new section at the end, in the file's line-break style", L"[A]\r\nx=1\r\n", L"B", L"y",
         L"2", L"[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"text without a final line break", L"[A]\nx=1", L"A", L"y", L"2", L"[A]\nx=1\ny=2\n"},
        {"new file", L"", L"Common", L"RunCount", L"1", L"[Common]\nRunCount=1\n"},
        {"only the first of duplicate keys changes", L"[A]\nx=1\nx=2\n", L"A", L"x", L"7",
         L"[A]\nx=7\nx=2\n"},
        {"a key line without = gets one", L"[A]\nflag\n", L"A", L"flag", L"1", L"[A]\nflag=1\n"},
        {"keys before any section are not the section's", L"x=1\n[A]\n", L"A", L"x", L"2",
         L"x=1\n[A]\nx=2\n"},
        {"a header with blanks inside its brackets is the section, not a new one",
         L"[ Common ]\nRunCount=1\n", L"Common", L"RunCount", L"2", L"[ Common ]\nRunCount=2\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetIniValue(c.before, c.section, c.key, c.value), c.after) << c.name;
}

TEST(IniText, FindAndCopy) {
    // Built to hold the awkward lines together: a key without "=", a header that is not closed,
    // and two headers that name the same section.
    const std::wstring text = L"[A]\nflag\ny = two  \n[B\nz=3\n[ C\t]\nw=4\n[C]\nv=5\n";
    EXPECT_EQ(FindIniValue(text, L"A", L"y"), std::optional<std::wstring>(L"two"));
    // Blanks around the names asked for are ignored too.
    EXPECT_EQ(FindIniValue(text, L"  a ", L" Y "), std::optional<std::wstring>(L"two"));
    // A key line without "=" has no value to find, although SetIniValue does treat it as that
    // key's line.
    EXPECT_EQ(FindIniValue(text, L"A", L"flag"), std::nullopt);
    // "[B" is no header: its line and the next belong to [A].
    EXPECT_EQ(FindIniValue(text, L"A", L"z"), std::optional<std::wstring>(L"3"));
    // An empty section name finds nothing.
    EXPECT_EQ(FindIniValue(text, L"", L"y"), std::nullopt);
    // Blanks inside the brackets are ignored, so "[ C\t]" is the first section C and the
    // later "[C]" is a duplicate whose keys are not found.
    EXPECT_EQ(FindIniValue(text, L"C", L"w"), std::optional<std::wstring>(L"4"));
    EXPECT_EQ(FindIniValue(text, L"C", L"v"), std::nullopt);

    // The second argument is a buffer size that counts the terminator, so 260 leaves room for 259
    // characters and 3 for two. Quotes are dropped as a pair, so a single one stays.
    EXPECT_EQ(CopyIniValue(L"\"abc\"", 260), L"abc");
    EXPECT_EQ(CopyIniValue(L"\"", 260), L"\"");
    // The explicit length 5 keeps the embedded null in the input; the copy ends there.
    EXPECT_EQ(CopyIniValue(std::wstring(L"ab\0cd", 5), 260), L"ab");
    EXPECT_EQ(CopyIniValue(std::wstring(300, L'x'), 260).size(), 259u);
    EXPECT_EQ(CopyIniValue(L"12345", 3), L"12");
}

TEST(IniText, IntegersWrapLikeThePlatform) {
    // 4294967297 is 2^32 + 1, so 32-bit wrapping leaves 1. ParseInt in the helpers gives 0 for
    // numbers out of range, so the two cannot replace each other.
    EXPECT_EQ(ParseIniInt(L"4294967297"), 1);
    EXPECT_EQ(ParseIniInt(L"-1"), -1);
    EXPECT_EQ(ParseIniInt(L"\t 12x"), 12);
    EXPECT_EQ(ParseIniInt(L"x12"), 0);
}

}  // namespace
