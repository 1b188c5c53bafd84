// The clock and the local calendar, thread-safe on each platform. Times are 64-bit seconds
// since 1970-01-01T00:00:00Z in every build: the 32-bit Windows C runtime's time_t ends in
// January 2038.
#pragma once

#include <cstdint>
#include <ctime>

// Fills out with the local time of seconds; false when the conversion fails.
bool ToLocalTime(std::int64_t seconds, std::tm& out);
// The current time in UTC.
std::int64_t CurrentUtcSeconds();

// A Windows file time (100 ns units since 1601-01-01 UTC) as seconds since 1970.
inline std::int64_t UnixSecondsFromFileTime(std::uint64_t hundredNanoseconds) {
    constexpr std::uint64_t kFrom1601To1970 = 116444736000000000ULL;
    return static_cast<std::int64_t>(hundredNanoseconds / 10000000ULL) -
           static_cast<std::int64_t>(kFrom1601To1970 / 10000000ULL);
}
