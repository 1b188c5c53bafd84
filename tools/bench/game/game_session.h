// What the game benchmarks share: the launcher started and signed in on the demo login page
// until its game window stands, and a bare view of the game page at the same rectangle.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "common/screen_bench.h"

namespace zembench {

// The address the game window loads after the demo login page's start button.
std::string GameUrl(int port);
std::vector<std::string> DataEnv(const std::string& dir);
// A viewable top-level window (inside a manager's frame too) of at least that size appears.
bool WaitForWindow(Display* d, int width, int height, int timeoutMs);
// Starts the launcher with the data folder, signs in (the page's start button, through
// XTest) and waits for the game window; its process, or -1 when something did not appear (the
// launcher is stopped then).
pid_t StartAndPlay(Display* d, const std::string& launcher, const std::string& dir);
// A bare view of the game page where the game window shows it (below its title strip, the
// screen's width); extra: its rendering options. -1 when no window appeared.
pid_t StartBareGame(Display* d, const std::string& bare, const std::string& url,
                    const std::string& dir, const std::vector<std::string>& extra);

}  // namespace zembench
