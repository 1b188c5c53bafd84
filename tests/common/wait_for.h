// Waiting for a condition in the unit and integration suites (both builds): polls until it
// holds or the time is up, the time stretched by ZEM_TEST_TIME_SCALE (1 to 10) as the
// sanitizer builds set it. The end-to-end suites have their own (tests/e2e/common).
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace zemtest {

inline int TimeScale() {
    const char* scale = std::getenv("ZEM_TEST_TIME_SCALE");
    const int factor = scale != nullptr ? std::atoi(scale) : 1;
    return factor >= 1 && factor <= 10 ? factor : 1;
}

// True once the condition holds; false if it still does not after the (scaled) seconds.
inline bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * TimeScale());
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace zemtest
