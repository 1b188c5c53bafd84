// The game window's frame rate: the demo platform's game page plays a 2D canvas scene and a
// WebGL scene, each reporting the frames it drew per second to the platform (its request log
// has them). Three programs show the page, each started afresh, in rotating order, in rounds:
//   - the launcher, signed in on the demo login page, in its game window;
//   - a bare view of the page at the same rectangle with the launcher's rendering choice and
//     view settings ("same": bench_bare_view --launcher-rendering);
//   - a bare view as the engine draws by default (hardware acceleration when the page asks
//     for it, GL in the user-interface process: bench_bare_view --engine-default).
// Each runs for a warm-up, then its reports over the measured seconds are taken: per scene
// the median frame rate, and the paired ratios of the launcher to both references.
//   bench_game_fps LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [rounds=3] [seconds=8]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game_session.h"

namespace {

using namespace zembench;
namespace fs = std::filesystem;

constexpr int kWarmUpMs = 3000;
const char* kScenes[] = {"canvas", "webgl"};

struct Rates {
    double fps[2] = {-1, -1};  // per scene, median of its reports; -1 when none came
};

std::uintmax_t SizeOf(const fs::path& p) {
    std::error_code e;
    std::uintmax_t n = fs::file_size(p, e);
    return e ? 0 : n;
}

// The reports in the log after offset: "GET /zem/wd/fps?scene=S&fps=N 200".
Rates Read(const fs::path& log, std::uintmax_t offset) {
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<double> per[2];
    std::string line;
    while (std::getline(in, line)) {
        for (int s = 0; s < 2; ++s) {
            const std::string key = std::string("/zem/wd/fps?scene=") + kScenes[s] + "&fps=";
            size_t at = line.find(key);
            if (at != std::string::npos)
                per[s].push_back(std::atof(line.c_str() + at + key.size()));
        }
    }
    Rates r;
    for (int s = 0; s < 2; ++s)
        if (!per[s].empty()) r.fps[s] = Median(per[s]);
    return r;
}

Rates Watch(pid_t pid, const fs::path& log, int seconds) {
    Rates r;
    if (pid < 0) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(kWarmUpMs));
    const std::uintmax_t from = SizeOf(log);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    r = Read(log, from);
    Stop(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [rounds] [seconds]\n",
                     argv[0]);
        return 2;
    }
    const std::string launcher = argv[1], bare = argv[2], demo = argv[3];
    const int port = std::atoi(argv[4]);
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    const int seconds = argc > 6 ? std::max(2, std::atoi(argv[6])) : 8;
    // Windows come and go while the tree is read: an error about one that has just gone is no
    // fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("zem-fps-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path log = root / "requests.log";
    pid_t demoPid =
        Spawn({demo, "--port", std::to_string(port), "--request-log", log.string()}, {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (demoPid < 0 || !PortOpen(port)) {
        std::fprintf(stderr, "the demo platform does not answer on port %d\n", port);
        return 1;
    }
    const std::string url = GameUrl(port);
    const char* names[] = {"launcher", "same", "default"};
    std::printf(
        "game page frame rates, %d rounds, order rotating, %d s measured after %d ms; same = bare "
        "view with the "
        "launcher's rendering, default = bare view as the engine draws by default\n",
        rounds, seconds, kWarmUpMs);
    std::vector<double> fps[3][2], ratios[2][2];
    int run = 0;
    for (int i = 0; i < rounds; ++i) {
        Rates r[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (k + i) % 3;
            const std::string dir = (root / std::to_string(run++)).string();
            pid_t pid = which == 0   ? StartAndPlay(d, launcher, dir)
                        : which == 1 ? StartBareGame(d, bare, url, dir, {"--launcher-rendering"})
                                     : StartBareGame(d, bare, url, dir, {"--engine-default"});
            r[which] = Watch(pid, log, seconds);
        }
        std::printf("  round %d (%s first):", i + 1, names[i % 3]);
        for (int s = 0; s < 2; ++s)
            std::printf(" %s %.1f / %.1f / %.1f fps;", kScenes[s], r[0].fps[s], r[1].fps[s],
                        r[2].fps[s]);
        std::printf("\n");
        for (int s = 0; s < 2; ++s) {
            if (r[0].fps[s] <= 0 || r[1].fps[s] <= 0 || r[2].fps[s] <= 0) continue;
            for (int k = 0; k < 3; ++k) fps[k][s].push_back(r[k].fps[s]);
            ratios[0][s].push_back(r[0].fps[s] / r[1].fps[s]);
            ratios[1][s].push_back(r[0].fps[s] / r[2].fps[s]);
        }
    }
    for (int s = 0; s < 2; ++s)
        std::printf(
            "%s scene: median launcher %.1f fps, same %.1f fps, default %.1f fps; paired ratio "
            "%.2f against same (goal "
            ">= 0.98), %.2f against default (%zu rounds with all three)\n",
            kScenes[s], Median(fps[0][s]), Median(fps[1][s]), Median(fps[2][s]),
            Median(ratios[0][s]), Median(ratios[1][s]), fps[0][s].size());
    Stop(demoPid);
    XCloseDisplay(d);
    fs::remove_all(root);
    return 0;
}
