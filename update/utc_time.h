// UTC time stamps of the form the signed version file uses: "2027-01-31T12:00:00Z".
#pragma once

#include <cstdint>
#include <string>

// Seconds since 1970-01-01T00:00:00Z of exactly "YYYY-MM-DDTHH:MM:SSZ" (years 1970-9999, a
// real calendar day, hours 0-23, minutes and seconds 0-59). False for anything else.
bool ParseUtcTimestamp(const std::wstring& text, std::int64_t& seconds);
// The current time as seconds since 1970-01-01T00:00:00Z.
std::int64_t UtcNowSeconds();
