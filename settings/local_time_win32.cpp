#include "settings/local_time.h"

#include "platform/win32.h"

bool ToLocalTime(std::int64_t seconds, std::tm& out) {
    // The 64-bit form: the runtime's own time_t is 32 bits in this build.
    const __time64_t time = seconds;
    return _localtime64_s(&out, &time) == 0;
}

std::int64_t CurrentUtcSeconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return UnixSecondsFromFileTime((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                   now.dwLowDateTime);
}
