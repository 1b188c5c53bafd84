// Start to login page shown: the launcher against a bare web-view program of our own, both
// loading the same page from the demo platform on the same display. "Shown" is the same for
// both: the screen rectangle where the page appears holds the finished page's pixels (each
// program's own finished picture, taken in a calibration run). The bare program runs twice
// a round, as it starts by default and with the rendering the launcher picks; runs are
// interleaved and the order rotates; the report gives medians and the medians of the paired
// ratios, with fresh data folders per run and with warm ones, the time until the program's
// first window was mapped (anywhere: the launcher maps its pair off-screen first) apart from
// the time until its page was shown, and the user-interface process's resident memory as the
// page was shown and a second later (when the launcher's first network work has run).
//   bench_start LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [runs=7]
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Where the launcher shows its page: the login window (1266 x 814) centred on the work area,
// the page at (147, 147) in it, 975 x 579.
constexpr int kLoginWidth = 1266, kLoginHeight = 814, kViewX = 147, kViewY = 147, kViewWidth = 975,
              kViewHeight = 579;
constexpr double kTolerance = 0.002;  // a caret may blink in the page

struct Program {
    const char* name;
    std::vector<std::string> args;  // without the data folder
    bool dataOnCommandLine;
    std::vector<uint32_t> reference;
    std::string warmDir;
    std::vector<std::string> env;       // besides the data folders
    std::vector<std::string> trailing;  // after the data folder
};

struct Run {
    double mappedMs = -1;
    double shownMs = -1;
    double rssShownMiB = 0;
    double rssMiB = 0;
};

// Whether a viewable window of the process is on the display (looking inside manager frames).
bool Mapped(Display* d, Window parent, long pid) {
    static Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &n, &after, &data) == Success &&
            data != nullptr) {
            found = n == 1 && format == 32 && *reinterpret_cast<long*>(data) == pid;
            XFree(data);
        }
        if (!found && parent == DefaultRootWindow(d)) found = Mapped(d, children[i], pid);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The first map, then the page shown, polled every 2 ms.
void TimeStart(Display* d, const Rect& view, Clock::time_point start, pid_t pid,
               const std::vector<uint32_t>& reference, Run& run) {
    while (Ms(Clock::now() - start) < 20000) {
        if (run.mappedMs < 0 && Mapped(d, DefaultRootWindow(d), pid))
            run.mappedMs = Ms(Clock::now() - start);
        if (Matches(Capture(d, view), reference, kTolerance)) {
            run.shownMs = Ms(Clock::now() - start);
            run.rssShownMiB = RssMiB(pid);
            if (run.mappedMs < 0) run.mappedMs = run.shownMs;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// One start of the program with the given data folder: until its page is shown (or the
// calibration time has passed, when reference is empty and is filled instead).
Run Start(Display* d, const Rect& view, Program& p, const std::string& dir, bool calibrate) {
    fs::create_directories(dir);
    std::vector<std::string> args = p.args;
    if (p.dataOnCommandLine) args.push_back(dir);
    args.insert(args.end(), p.trailing.begin(), p.trailing.end());
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dir + "/xdg-data",
                                    "XDG_CONFIG_HOME=" + dir + "/xdg-config",
                                    "XDG_CACHE_HOME=" + dir + "/xdg-cache"};
    env.insert(env.end(), p.env.begin(), p.env.end());
    Run run;
    auto start = Clock::now();
    pid_t pid = Spawn(args, env);
    if (pid < 0) return run;
    if (calibrate) {
        // The finished picture: what stays on screen once the page has settled.
        p.reference = SettledPicture(d, view, start, 3000, 20000, Uniform);
        run.shownMs = Uniform(p.reference) ? -1 : 0;
    } else {
        TimeStart(d, view, start, pid, p.reference, run);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        run.rssMiB = RssMiB(pid);
    }
    Stop(pid);
    // The next start begins on an empty screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [runs]\n", argv[0]);
        return 2;
    }
    const std::string launcher = argv[1], bare = argv[2], demo = argv[3];
    const int port = std::atoi(argv[4]);
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 7;
    // Windows come and go while the tree is read: an error about one that has just gone is no
    // fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const Rect view{(sw - kLoginWidth) / 2 + kViewX, (sh - kLoginHeight) / 2 + kViewY, kViewWidth,
                    kViewHeight};
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/zem/wd/index.html";

    const fs::path root =
        fs::temp_directory_path() / ("zem-start-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    pid_t demoPid = Spawn(
        {demo, "--port", std::to_string(port), "--stats-log", (root / "stats.log").string()}, {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (demoPid < 0 || !PortOpen(port)) {
        std::fprintf(stderr, "the demo platform does not answer on port %d\n", port);
        return 1;
    }

    // The launcher picks how its pages are drawn: without the GPU (WebKit's buffer-sharing
    // renderer off, no GL driver in its own process). The reference is measured both as a
    // bare program starts by default and with the same choice, made by the launcher's own
    // code, so that the launcher's own cost shows apart from what the choice saves.
    const std::vector<std::string> bareArgs = {bare,
                                               url,
                                               std::to_string(view.x),
                                               std::to_string(view.y),
                                               std::to_string(view.width),
                                               std::to_string(view.height)};
    Program programs[] = {
        {"bare view",
         bareArgs,
         true,
         {},
         (root / "warm-bare").string(),
         {"WEBKIT_DISABLE_DMABUF_RENDERER=0"}},
        {"bare view, launcher's rendering",
         bareArgs,
         true,
         {},
         (root / "warm-bare-same").string(),
         {},
         {"--launcher-rendering"}},
        {"launcher", {launcher}, false, {}, (root / "warm-launcher").string(), {}},
    };
    constexpr int kPrograms = 3, kLauncher = 2;
    for (Program& p : programs) {
        Run c = Start(d, view, p, p.warmDir, true);
        if (c.shownMs < 0) {
            std::fprintf(stderr, "%s: no page appeared at %d,%d\n", p.name, view.x, view.y);
            Stop(demoPid);
            return 1;
        }
    }
    std::printf(
        "screen %dx%d, page at %d,%d %dx%d; %d interleaved rounds per kind, order rotating\n"
        "bare = bare view as it starts by default; same = bare view with the launcher's rendering "
        "choice\n",
        sw, sh, view.x, view.y, view.width, view.height, runs);
    int fresh = 0;
    for (const char* kind : {"fresh data", "warm data"}) {
        std::vector<double> times[kPrograms], maps[kPrograms], rss[kPrograms], rssShown[kPrograms],
            ratios[kLauncher], mapRatios[kLauncher];
        for (int i = 0; i < runs; ++i) {
            Run r[kPrograms];
            for (int k = 0; k < kPrograms; ++k) {
                int which = (k + i) % kPrograms;
                Program& p = programs[which];
                std::string dir = kind[0] == 'f'
                                      ? (root / ("fresh-" + std::to_string(fresh++))).string()
                                      : p.warmDir;
                r[which] = Start(d, view, p, dir, false);
            }
            if (r[0].shownMs < 0 || r[1].shownMs < 0 || r[2].shownMs < 0) {
                std::printf(
                    "  %s round %d: a page was not shown (bare %.0f, same %.0f, launcher %.0f)\n",
                    kind, i + 1, r[0].shownMs, r[1].shownMs, r[2].shownMs);
                continue;
            }
            for (int k = 0; k < kPrograms; ++k) {
                times[k].push_back(r[k].shownMs);
                maps[k].push_back(r[k].mappedMs);
                rss[k].push_back(r[k].rssMiB);
                rssShown[k].push_back(r[k].rssShownMiB);
            }
            for (int k = 0; k < kLauncher; ++k) {
                ratios[k].push_back(r[kLauncher].shownMs / r[k].shownMs);
                mapRatios[k].push_back(r[kLauncher].mappedMs / r[k].mappedMs);
            }
            std::printf(
                "  %s round %d (%s first): first map %.0f / %.0f / %.0f ms; shown bare %.0f, same "
                "%.0f, launcher %.0f ms; "
                "ratios %.2f / %.2f; RSS shown %.1f / %.1f / %.1f, 1 s later %.1f / %.1f / %.1f "
                "MiB\n",
                kind, i + 1, programs[i % kPrograms].name, r[0].mappedMs, r[1].mappedMs,
                r[2].mappedMs, r[0].shownMs, r[1].shownMs, r[2].shownMs,
                r[2].shownMs / r[0].shownMs, r[2].shownMs / r[1].shownMs, r[0].rssShownMiB,
                r[1].rssShownMiB, r[2].rssShownMiB, r[0].rssMiB, r[1].rssMiB, r[2].rssMiB);
        }
        std::printf(
            "%s: start -> page shown, median bare %.0f ms, same %.0f ms, launcher %.0f ms; paired "
            "ratio median "
            "%.2f against bare (goal <= 0.95), %.2f against same (goal <= 1.05)\n",
            kind, Median(times[0]), Median(times[1]), Median(times[2]), Median(ratios[0]),
            Median(ratios[1]));
        std::printf(
            "%s: start -> first window mapped, median bare %.0f ms, same %.0f ms, launcher %.0f "
            "ms; paired ratio "
            "median %.2f against bare, %.2f against same\n",
            kind, Median(maps[0]), Median(maps[1]), Median(maps[2]), Median(mapRatios[0]),
            Median(mapRatios[1]));
        std::printf(
            "%s: UI-process RSS at page shown, median bare %.1f MiB, same %.1f MiB, launcher %.1f "
            "MiB, difference %+.1f / %+.1f MiB (goal <= +5)\n",
            kind, Median(rssShown[0]), Median(rssShown[1]), Median(rssShown[2]),
            Median(rssShown[2]) - Median(rssShown[0]), Median(rssShown[2]) - Median(rssShown[1]));
        std::printf(
            "%s: UI-process RSS 1 s after page shown, median bare %.1f MiB, same %.1f MiB, "
            "launcher %.1f MiB, difference %+.1f / %+.1f MiB\n",
            kind, Median(rss[0]), Median(rss[1]), Median(rss[2]), Median(rss[2]) - Median(rss[0]),
            Median(rss[2]) - Median(rss[1]));
    }
    Stop(demoPid);
    XCloseDisplay(d);
    fs::remove_all(root);
    return 0;
}
