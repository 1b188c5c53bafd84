// Start to first window shown, Windows build under Wine: the launcher (the test build whose
// engine fetches pages over the wire, since Wine's control shows none) against a trivial
// Win32 program, both started through the same warm Wine server on the same display.
// "Shown" is the same for both: the centred 1266 x 814 rectangle where the window appears
// holds the program's own finished picture (taken in a calibration run). Runs are interleaved
// with the order alternating; the report gives medians and the median of the paired ratios.
//   bench_wine_start LAUNCHER.exe TRIVIAL.exe DEMO-PLATFORM PORT [runs=7]
// The caller sets up Wine (WINEPREFIX and the rest) and a persistent wine server.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/screen_bench.h"

namespace {

using namespace zembench;
namespace fs = std::filesystem;

constexpr int kWidth = 1266, kHeight = 814;
constexpr double kTolerance = 0.002;

struct Program {
    const char* name;
    std::string exe;
    std::vector<uint32_t> reference;
};

// One start: the time until the finished picture is on screen, or with calibrate the
// picture that stays once the program has settled (none when the screen stayed as it was).
double Start(Display* d, const Rect& r, Program& p, bool calibrate) {
    const std::vector<uint32_t> empty = Capture(d, r);
    const auto start = Clock::now();
    const pid_t pid = Spawn({"wine", p.exe}, {});
    if (pid < 0) return -1;
    double shown = -1;
    if (calibrate) {
        const auto unchanged = [&](const std::vector<uint32_t>& picture) {
            return picture == empty;
        };
        std::vector<uint32_t> last = SettledPicture(d, r, start, 4000, 30000, unchanged);
        p.reference = unchanged(last) ? std::vector<uint32_t>() : last;
        shown = p.reference.empty() ? -1 : 0;
    } else {
        shown = TimeUntilShown(d, r, start, p.reference, kTolerance, 30000);
    }
    Stop(pid);
    // The next start begins on an empty screen, with no instance of the launcher left.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER.exe TRIVIAL.exe DEMO-PLATFORM PORT [runs]\n",
                     argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[4]);
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 7;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const Rect r{(sw - kWidth) / 2, (sh - kHeight) / 2, kWidth, kHeight};
    const fs::path root =
        fs::temp_directory_path() / ("zem-wine-start-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    const pid_t demo = Spawn(
        {argv[3], "--port", std::to_string(port), "--stats-log", (root / "stats.log").string()},
        {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (demo < 0 || !PortOpen(port)) {
        std::fprintf(stderr, "the demo platform does not answer on port %d\n", port);
        return 1;
    }
    Program programs[] = {{"trivial Win32 window", argv[2], {}}, {"launcher", argv[1], {}}};
    for (Program& p : programs) {
        if (Start(d, r, p, true) < 0) {
            std::fprintf(stderr, "%s: no window appeared at %d,%d\n", p.name, r.x, r.y);
            Stop(demo);
            return 1;
        }
    }
    std::printf("screen %dx%d, window at %d,%d %dx%d; %d interleaved pairs, order alternating\n",
                sw, sh, r.x, r.y, r.width, r.height, runs);
    std::vector<double> times[2], ratios;
    for (int i = 0; i < runs; ++i) {
        double t[2];
        for (int k = 0; k < 2; ++k) {
            const int which = i % 2 == 0 ? k : 1 - k;
            t[which] = Start(d, r, programs[which], false);
        }
        if (t[0] < 0 || t[1] < 0) {
            std::printf("  pair %d: a window was not shown (trivial %.0f, launcher %.0f)\n", i + 1,
                        t[0], t[1]);
            continue;
        }
        times[0].push_back(t[0]);
        times[1].push_back(t[1]);
        ratios.push_back(t[1] / t[0]);
        std::printf("  pair %d (%s first): trivial %.0f ms, launcher %.0f ms, ratio %.2f\n", i + 1,
                    i % 2 == 0 ? "trivial" : "launcher", t[0], t[1], t[1] / t[0]);
    }
    std::printf(
        "under Wine: start -> first window shown, median trivial %.0f ms, launcher %.0f ms; paired "
        "ratio median "
        "%.2f\n",
        Median(times[0]), Median(times[1]), Median(ratios));
    Stop(demo);
    XCloseDisplay(d);
    fs::remove_all(root);
    return 0;
}
