#include "settings/local_time.h"

bool ToLocalTime(std::int64_t seconds, std::tm& out) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    return localtime_r(&time, &out) != nullptr;
}

std::int64_t CurrentUtcSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}
