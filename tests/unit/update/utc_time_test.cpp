// The version file's expiry stamps.
#include <gtest/gtest.h>

#include "update/utc_time.h"

namespace {

TEST(UtcTimeTest, OnlyWholeUtcStampsOfRealDaysParse) {
    struct Case {
        const wchar_t* text;
        bool ok;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {L"1970-01-01T00:00:00Z", true, 0},          {L"2000-03-01T00:00:00Z", true, 951868800},
        {L"2024-02-29T12:34:56Z", true, 1709210096},  // a leap day
        {L"2099-01-01T00:00:00Z", true, 4070908800},  // past 2038
        {L"2023-02-29T00:00:00Z", false, 0},          // no such day
        {L"1900-02-29T00:00:00Z", false, 0},         {L"2024-13-01T00:00:00Z", false, 0},
        {L"2024-01-01T24:00:00Z", false, 0},         {L"2024-01-01T00:60:00Z", false, 0},
        {L"2024-01-01T00:00:00", false, 0},  // no zone: not UTC
        {L"2024-01-01T00:00:00+08:00", false, 0},    {L"2024-01-01", false, 0},
        {L" 2024-01-01T00:00:00Z", false, 0},        {L"2024-1-01T00:00:00Z ", false, 0},
        {L"1969-12-31T23:59:59Z", false, 0},         {L"", false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t seconds = -1;
        const bool ok = ParseUtcTimestamp(c.text, seconds);
        EXPECT_EQ(c.ok, ok) << std::string(c.text, c.text + wcslen(c.text));
        if (c.ok && ok) {
            EXPECT_EQ(c.seconds, seconds) << std::string(c.text, c.text + wcslen(c.text));
        }
    }
}

}  // namespace
