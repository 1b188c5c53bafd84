// Start to login page shown at device scale 2 against scale 1: the same launcher on the same
// display (wide enough for the pair at twice its size, e.g. 3200 x 1800), started with
// GDK_SCALE=2 and GDK_SCALE=1 in interleaved rounds whose order rotates, with fresh data
// folders and with warm ones. "Shown" is the same for both: a rectangle of the same number of
// device pixels at the middle of the page holds that start's finished picture (taken in a
// calibration run of each kind), so the capture costs each kind the same. The skin is timed
// apart: the login window's close button holding its finished picture. The report gives the
// medians and the medians of the paired ratios (scale 2 over scale 1). Given the start
// benchmark's bare view program, the same is measured for it (its one web view at the page's
// place, with the launcher's rendering choice): what the engine itself costs at scale 2.
//   bench_start_scale LAUNCHER DEMO-PLATFORM PORT [runs=7] [BARE-VIEW]
#include <unistd.h>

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

// The login window (1266 x 814 logical) centred on the screen, its page at (147, 147), 975 x 579.
constexpr int kLoginWidth = 1266, kLoginHeight = 814, kViewX = 147, kViewY = 147, kViewWidth = 975,
              kViewHeight = 579;
// The compared rectangle, in device pixels, about the middle of the page.
constexpr int kProbeWidth = 320, kProbeHeight = 160;
constexpr double kTolerance = 0.002;  // a caret may blink in the page

struct Kind {
    bool bare;
    int scale;
    Rect probe;
    std::vector<uint32_t> reference;
    std::string warmDir;
    Rect skin{};  // the close button
    std::vector<uint32_t> skinReference;
};

struct Times {
    double skinMs = -1, pageMs = -1;
};

// The login window's close button (33 x 32 logical at (1115, 57) in the window), in device
// pixels.
Rect CloseButtonFor(int scale, int screenWidth, int screenHeight) {
    const int sw = screenWidth / scale, sh = screenHeight / scale;
    const int x = (sw - kLoginWidth) / 2 + 1115, y = (sh - kLoginHeight) / 2 + 57;
    return Rect{x * scale, y * scale, 33 * scale, 32 * scale};
}

Rect ProbeFor(int scale, int screenWidth, int screenHeight) {
    // Logical screen, centred pair, the page's middle; then device pixels.
    const int sw = screenWidth / scale, sh = screenHeight / scale;
    const int cx = (sw - kLoginWidth) / 2 + kViewX + kViewWidth / 2;
    const int cy = (sh - kLoginHeight) / 2 + kViewY + kViewHeight / 2;
    return Rect{cx * scale - kProbeWidth / 2, cy * scale - kProbeHeight / 2, kProbeWidth,
                kProbeHeight};
}

// One start: until the probe holds the finished picture (or, calibrating, until it settles).
Times Start(Display* d, const std::vector<std::string>& program, Kind& k, const std::string& dir,
            bool calibrate) {
    fs::create_directories(dir);
    const std::vector<std::string> env = {
        "GDK_SCALE=" + std::to_string(k.scale), "XDG_DATA_HOME=" + dir + "/xdg-data",
        "XDG_CONFIG_HOME=" + dir + "/xdg-config", "XDG_CACHE_HOME=" + dir + "/xdg-cache"};
    std::vector<std::string> args = program;
    if (k.bare) {
        args.insert(args.end() - 1, dir);  // before --launcher-rendering
    }
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, env);
    Times t;
    if (pid < 0) return t;
    if (calibrate) {
        k.reference = SettledPicture(d, k.probe, start, 3000, 20000, Uniform);
        if (!k.bare) k.skinReference = Capture(d, k.skin);
        t.pageMs = Uniform(k.reference) ? -1 : 0;
    } else {
        // The skin comes first; the page after it.
        t.skinMs = k.bare ? 0 : TimeUntilShown(d, k.skin, start, k.skinReference, 0, 20000);
        t.pageMs = TimeUntilShown(d, k.probe, start, k.reference, kTolerance, 20000);
    }
    Stop(pid);
    // The next start begins on an empty screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LAUNCHER DEMO-PLATFORM PORT [runs] [BARE-VIEW]\n", argv[0]);
        return 2;
    }
    const std::string launcher = argv[1], demo = argv[2];
    const int port = std::atoi(argv[3]);
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    if (sw < 2 * kLoginWidth || sh < 2 * kLoginHeight) {
        std::fprintf(stderr, "the screen (%dx%d) is too small for the pair at scale 2\n", sw, sh);
        return 1;
    }
    const fs::path root =
        fs::temp_directory_path() / ("zem-scale-start-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    const pid_t demoPid = Spawn({demo, "--port", std::to_string(port)}, {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (demoPid < 0 || !PortOpen(port)) {
        std::fprintf(stderr, "the demo platform does not answer on port %d\n", port);
        return 1;
    }
    const bool withBare = argc > 5;
    std::vector<Kind> kinds;
    for (bool bare : {false, true}) {
        if (bare && !withBare) break;
        for (int scale : {1, 2})
            kinds.push_back(Kind{
                bare,
                scale,
                ProbeFor(scale, sw, sh),
                {},
                (root / ("warm-" + std::to_string(bare) + "-" + std::to_string(scale))).string(),
                CloseButtonFor(scale, sw, sh),
                {}});
    }
    // The bare view's page at the launcher's page place, in logical pixels of each scale.
    auto programFor = [&](const Kind& k) -> std::vector<std::string> {
        if (!k.bare) return {launcher};
        const int lw = sw / k.scale, lh = sh / k.scale;
        return {argv[5],
                "http://127.0.0.1:" + std::to_string(port) + "/zem/wd/index.html",
                std::to_string((lw - kLoginWidth) / 2 + kViewX),
                std::to_string((lh - kLoginHeight) / 2 + kViewY),
                std::to_string(kViewWidth),
                std::to_string(kViewHeight),
                "--launcher-rendering"};
    };
    for (Kind& k : kinds) {
        if (Start(d, programFor(k), k, k.warmDir, true).pageMs < 0) {
            std::fprintf(stderr, "scale %d: no page appeared at %d,%d\n", k.scale, k.probe.x,
                         k.probe.y);
            Stop(demoPid);
            return 1;
        }
    }
    std::printf(
        "screen %dx%d; %dx%d device pixels compared; %d interleaved rounds of %zu starts, order "
        "rotating\n",
        sw, sh, kProbeWidth, kProbeHeight, runs, kinds.size());
    int fresh = 0;
    const int count = static_cast<int>(kinds.size());
    for (const char* data : {"fresh data", "warm data"}) {
        // Per program (launcher, bare view) and scale.
        std::vector<double> times[2][2], skins[2], ratios[2], skinRatios;
        for (int i = 0; i < runs; ++i) {
            Times t[2][2];
            for (int n = 0; n < count; ++n) {
                Kind& k = kinds[(n + i) % count];
                const std::string dir = data[0] == 'f'
                                            ? (root / ("fresh-" + std::to_string(fresh++))).string()
                                            : k.warmDir;
                t[k.bare][k.scale - 1] = Start(d, programFor(k), k, dir, false);
            }
            bool complete = true;
            for (const Kind& k : kinds)
                complete = complete && t[k.bare][k.scale - 1].pageMs >= 0 &&
                           t[k.bare][k.scale - 1].skinMs >= 0;
            if (!complete) {
                std::printf("  %s round %d: a start was not shown\n", data, i + 1);
                continue;
            }
            for (int b = 0; b < (withBare ? 2 : 1); ++b) {
                for (int n = 0; n < 2; ++n) times[b][n].push_back(t[b][n].pageMs);
                ratios[b].push_back(t[b][1].pageMs / t[b][0].pageMs);
            }
            for (int n = 0; n < 2; ++n) skins[n].push_back(t[0][n].skinMs);
            skinRatios.push_back(t[0][1].skinMs / t[0][0].skinMs);
            std::printf(
                "  %s round %d: launcher skin %.0f / %.0f ms, page %.0f / %.0f ms (ratio %.3f)",
                data, i + 1, t[0][0].skinMs, t[0][1].skinMs, t[0][0].pageMs, t[0][1].pageMs,
                t[0][1].pageMs / t[0][0].pageMs);
            if (withBare)
                std::printf("; bare view page %.0f / %.0f ms (ratio %.3f)", t[1][0].pageMs,
                            t[1][1].pageMs, t[1][1].pageMs / t[1][0].pageMs);
            std::printf("\n");
        }
        std::printf(
            "%s: launcher start -> page shown, median scale 1 %.0f ms, scale 2 %.0f ms; paired "
            "ratio median %.3f (goal <= 1.05)\n",
            data, Median(times[0][0]), Median(times[0][1]), Median(ratios[0]));
        std::printf(
            "%s: launcher start -> skin shown, median scale 1 %.0f ms, scale 2 %.0f ms; paired "
            "ratio median %.3f\n",
            data, Median(skins[0]), Median(skins[1]), Median(skinRatios));
        if (withBare)
            std::printf(
                "%s: bare view start -> page shown, median scale 1 %.0f ms, scale 2 %.0f ms; "
                "paired ratio median %.3f\n",
                data, Median(times[1][0]), Median(times[1][1]), Median(ratios[1]));
    }
    Stop(demoPid);
    XCloseDisplay(d);
    fs::remove_all(root);
    return 0;
}
