// Memory during the game: the launcher signed in and playing (its whole process tree: the
// user interface, the network process and every page process) against a bare view of the
// same game page at the game window's page rectangle, with the launcher's rendering choice
// (bench_bare_view --launcher-rendering), each started afresh, alternately, in rounds. Both
// are measured the same time after their game page's window appeared, as the resident and
// the proportional set size (shared pages counted once across the tree) summed over the tree.
//   bench_game_memory LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [rounds=5]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_session.h"

namespace {

using namespace zembench;
namespace fs = std::filesystem;

constexpr int kSettleMs = 4000;

struct Tree {
    double rssMiB = 0, pssMiB = 0;
    int processes = 0;
    std::string parts;  // each process's name and PSS
};

pid_t ParentOf(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string state;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

double Field(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name, 0) == 0) return std::atof(line.c_str() + name.size()) / 1024.0;
    return 0;
}

// The process and all its descendants.
Tree Measure(pid_t root) {
    std::vector<pid_t> tree = {root};
    std::vector<std::pair<pid_t, pid_t>> all;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        all.emplace_back(std::stoi(name), ParentOf(name));
    }
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == tree[i]) tree.push_back(pid);
    Tree t;
    for (pid_t pid : tree) {
        const std::string base = "/proc/" + std::to_string(pid);
        const double pss = Field(base + "/smaps_rollup", "Pss:");
        t.rssMiB += Field(base + "/status", "VmRSS:");
        t.pssMiB += pss;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.0f", t.parts.empty() ? "" : ", ", name.c_str(),
                      pss);
        t.parts += part;
    }
    t.processes = static_cast<int>(tree.size());
    return t;
}

// Signs in on the login page and measures once the game window has stood for a while; a
// negative size when something did not appear.
Tree PlayLauncher(Display* d, const std::string& launcher, const std::string& dir) {
    Tree t{-1, -1, 0, {}};
    pid_t pid = StartAndPlay(d, launcher, dir);
    if (pid < 0) return t;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    t = Measure(pid);
    Stop(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return t;
}

Tree ViewBare(Display* d, const std::string& bare, const std::string& url, const std::string& dir) {
    Tree t{-1, -1, 0, {}};
    pid_t pid = StartBareGame(d, bare, url, dir, {"--launcher-rendering"});
    if (pid < 0) return t;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    t = Measure(pid);
    Stop(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER BARE-VIEW DEMO-PLATFORM PORT [rounds]\n", argv[0]);
        return 2;
    }
    const std::string launcher = argv[1], bare = argv[2], demo = argv[3];
    const int port = std::atoi(argv[4]);
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
    // Windows come and go while the tree is read: an error about one that has just gone is no
    // fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const fs::path root =
        fs::temp_directory_path() / ("zem-memory-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    pid_t demoPid = Spawn({demo, "--port", std::to_string(port)}, {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (demoPid < 0 || !PortOpen(port)) {
        std::fprintf(stderr, "the demo platform does not answer on port %d\n", port);
        return 1;
    }
    const std::string url = GameUrl(port);
    std::printf(
        "game page memory, %d rounds, order alternating, measured %d ms after the game page's "
        "window appeared\n",
        rounds, kSettleMs);
    std::vector<double> ours[2], base[2], ratios[2];
    int run = 0;
    for (int i = 0; i < rounds; ++i) {
        Tree a, b;
        const std::string da = (root / ("l" + std::to_string(run))).string(),
                          db = (root / ("b" + std::to_string(run++))).string();
        if (i % 2 == 0) {
            a = PlayLauncher(d, launcher, da);
            b = ViewBare(d, bare, url, db);
        } else {
            b = ViewBare(d, bare, url, db);
            a = PlayLauncher(d, launcher, da);
        }
        if (a.rssMiB < 0 || b.rssMiB < 0) {
            std::printf("  round %d: a game page did not appear (launcher %s, bare %s)\n", i + 1,
                        a.rssMiB < 0 ? "no" : "yes", b.rssMiB < 0 ? "no" : "yes");
            continue;
        }
        std::printf(
            "  round %d (%s first): launcher tree %d processes, RSS %.1f MiB, PSS %.1f MiB; bare "
            "view tree %d processes, "
            "RSS %.1f MiB, PSS %.1f MiB\n",
            i + 1, i % 2 == 0 ? "launcher" : "bare", a.processes, a.rssMiB, a.pssMiB, b.processes,
            b.rssMiB, b.pssMiB);
        std::printf("    PSS by process (MiB): launcher %s; bare view %s\n", a.parts.c_str(),
                    b.parts.c_str());
        ours[0].push_back(a.rssMiB);
        ours[1].push_back(a.pssMiB);
        base[0].push_back(b.rssMiB);
        base[1].push_back(b.pssMiB);
        ratios[0].push_back(a.rssMiB / b.rssMiB);
        ratios[1].push_back(a.pssMiB / b.pssMiB);
    }
    std::printf(
        "during the game, whole tree: RSS median launcher %.1f MiB, bare view %.1f MiB, paired "
        "ratio %.2f; "
        "PSS median %.1f / %.1f MiB, paired ratio %.2f (goal <= 1.15)\n",
        Median(ours[0]), Median(base[0]), Median(ratios[0]), Median(ours[1]), Median(base[1]),
        Median(ratios[1]));
    Stop(demoPid);
    XCloseDisplay(d);
    fs::remove_all(root);
    return 0;
}
