/*
 * Builds shell commands that move the pointer and press buttons through xdotool, with short sleeps
 * between steps so that each arrives before the next.
 */
#include "screen_input.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

std::string At(long x, long y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

bool Tool(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ScreenDisplay() {
    const char* screen = std::getenv("ZEM_SCREEN_DISPLAY");
    // An empty variable counts as unset.
    if (screen != nullptr && *screen != '\0') return screen;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

bool Input(const std::string& arguments) {
    return Tool("DISPLAY=" + ScreenDisplay() + " xdotool " + arguments);
}

bool Click(long x, long y) {
    const bool moved = Input("mousemove " + At(x, y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return Input("click 1") && moved;
}

bool Drag(long x, long y, long dx, long dy) {
    bool ok = Input("mousemove " + At(x, y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ok = Input("mousedown 1") && ok;
    for (int i = 1; i <= 10; ++i) {
        // Multiplying before dividing makes the last step land exactly: a dx of 25 gives 2, 5, 7
        // and finally 25.
        ok = ok && Input("mousemove " + At(x + dx * i / 10, y + dy * i / 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The release is sent even after a failed step, so the button does not stay down.
    return Input("mouseup 1") && ok;
}
