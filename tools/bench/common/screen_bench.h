// What the start benchmarks share: screen captures through X, the comparison with a finished
// picture, starting and stopping the measured programs, and medians.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zembench {

using Clock = std::chrono::steady_clock;

struct Rect {
    int x, y, width, height;
};

double Ms(Clock::duration d);
double Median(std::vector<double> v);

// The rectangle of the root window, one 0xRRGGBB value a pixel, row by row.
std::vector<uint32_t> Capture(Display* d, const Rect& r);
// Equal but for at most tolerance (a share) of the pixels.
bool Matches(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double tolerance);
bool Uniform(const std::vector<uint32_t>& a);

// The picture that stays in r once a started program has settled: unchanged for 1.5 s, and
// not before minMs after start; polled every 100 ms for at most maxMs. A picture for which
// blank holds never counts as settled, and is what comes back when nothing else appeared.
using BlankTest = std::function<bool(const std::vector<uint32_t>&)>;
std::vector<uint32_t> SettledPicture(Display* d, const Rect& r, Clock::time_point start,
                                     double minMs, double maxMs, const BlankTest& blank);
// Milliseconds from start until r holds the reference (within tolerance), polled every 2 ms;
// -1 when maxMs pass first.
double TimeUntilShown(Display* d, const Rect& r, Clock::time_point start,
                      const std::vector<uint32_t>& reference, double tolerance, double maxMs);

// Starts args (args[0] looked up on PATH) with this environment plus extraEnv (which replaces
// variables of the same name), its output to /dev/null; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv);
// SIGTERM, then SIGKILL after 3 s; reaps it.
void Stop(pid_t pid);
double RssMiB(pid_t pid);
bool PortOpen(int port);

}  // namespace zembench
