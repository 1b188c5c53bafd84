// The codec's decoding against the Unicode standard's recommended practice (one U+FFFD per
// maximal subpart of an ill-formed sequence), its encoding of what has no UTF-8 form, and
// the round trip of well-formed text. Wide text is UTF-32 on Linux and UTF-16 on Windows;
// the expectations are code points, so one table holds for both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf8_codec.h"

namespace {

// The wide string of these code points in this build's wchar_t.
std::wstring FromCodePoints(const std::vector<char32_t>& points) {
    std::wstring out;
    for (char32_t c : points) {
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    return out;
}

constexpr char32_t R = 0xFFFD;

TEST(Utf8Codec, DecodingReplacesEachMaximalSubpartOnce) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"empty", "", {}},
        {"ASCII", "Az~", {'A', 'z', '~'}},
        {"a NUL byte is text", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE6\xB8\xB8", {0x6E38}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD}},
        {"truncated, then ASCII: the ASCII byte is kept",
         "\xE6\xB8"
         "A",
         {R, 'A'}},
        {"truncated at the end", "x\xE6\xB8", {'x', R}},
        {"truncated four-byte sequence", "\xF0\x9F\x98", {R}},
        {"lead byte before another lead", "\xC3\xC3\xA9", {R, 0xE9}},
        {"lone continuation bytes", "\x80\xBF", {R, R}},
        {"bytes that start nothing", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash in two bytes", "\xC0\xAF", {R, R}},
        {"overlong slash in three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}},
        {"the last surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 and above", "\xF5\x80\x80\x80", {R, R, R, R}},
        // The standard's own example of the practice.
        {"mixed",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {'a', R, R, R, 'b', R, 'c', R, R, 'd'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromCodePoints(c.expected), Utf8ToWide(c.bytes)) << c.what;
}

TEST(Utf8Codec, EncodingReplacesWhatHasNoUtf8Form) {
    const struct {
        const char* what;
        std::wstring text;
        std::string expected;
    } cases[] = {
        {"empty", L"", ""},
        {"one to three bytes", FromCodePoints({'A', 0xE9, 0x6E38}), "A\xC3\xA9\xE6\xB8\xB8"},
        {"four bytes", FromCodePoints({0x1F600}), "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x",
         "\xEF\xBF\xBDx"},
        {"a lone low surrogate", L"x" + std::wstring(1, static_cast<wchar_t>(0xDFFF)),
         "x\xEF\xBF\xBD"},
        {"a pair the wrong way round",
         std::wstring{static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800)},
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, WideToUtf8(c.text)) << c.what;
    if (sizeof(wchar_t) == 4) {
        // Only UTF-32 can hold a value beyond Unicode.
        EXPECT_EQ("\xEF\xBF\xBD", WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))));
    }
}

TEST(Utf8Codec, WellFormedTextRoundTrips) {
    const std::vector<char32_t> samples[] = {
        {},
        {'a'},
        {0x7F, 0x80, 0x7FF, 0x800},
        {0xD7FF, 0xE000, 0xFFFD, 0xFFFF},
        {0x10000, 0x1F600, 0x10FFFF},
        {0x63D0, 0x793A, ' ', 0x8FDB, 0x5165, 0x6E38, 0x620F},
    };
    for (const auto& points : samples) {
        const std::wstring text = FromCodePoints(points);
        EXPECT_EQ(text, Utf8ToWide(WideToUtf8(text)));
        const std::string bytes = WideToUtf8(text);
        EXPECT_EQ(bytes, WideToUtf8(Utf8ToWide(bytes)));
    }
}

TEST(Utf8Codec, SequenceLengthIsZeroForWhatIsNotWellFormed) {
    const struct {
        std::string bytes;
        std::size_t expected;
    } cases[] = {
        {"A", 1},
        {"\xC3\xA9z", 2},
        {"\xE6\xB8\xB8", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xEF\xBF\xBD", 3},
        {"\xC3", 0},
        {"\x80", 0},
        {"\xC0\xAF", 0},
        {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected,
                  Utf8SequenceLength(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                     c.bytes.size()))
            << testing::PrintToString(c.bytes);
    }
}

}  // namespace
