// Report values in the query: what a server would not read back as the same text is
// percent-encoded, and non-ASCII goes as UTF-8 bytes, the same in both builds.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8_codec.h"
#include "telemetry/query_value.h"

namespace {

TEST(EncodeQueryValue, KeepsWhatReadsBackAndEscapesTheRest) {
    const struct {
        std::wstring value;
        const char* sent;
    } cases[] = {
        {L"wd-ref_1.2~x", "wd-ref_1.2~x"},
        {L"a&b=c", "a&b=c"},
        {L"c d#e", "c%20d%23e"},
        {L"d#e%41", "d%23e%2541"},
        {L"1+1", "1%2B1"},
        {L"x\"y<>\\^`{|}", "x%22y%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::wstring(L"t\tn\nr\r\x7F\0z", 9), "t%09n%0Ar%0D%7F%00z"},
        {L"caf\u00E9", "caf%C3%A9"},
        {L"\u7528\u6237", "%E7%94%A8%E6%88%B7"},
        // Beyond 16 bits: a UTF-16 pair on Windows, one character on Linux.
        {L"\U0001F600", "%F0%9F%98%80"},
        // Half of a pair alone is no character.
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "%EF%BF%BD"},
    };
    for (const auto& c : cases) EXPECT_EQ(WideToUtf8(EncodeQueryValue(c.value)), c.sent) << c.sent;
}

}  // namespace
