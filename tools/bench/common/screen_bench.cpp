/*
 * Measures when a program's picture appears on an X screen, and starts, stops and inspects the
 * programs measured. SettledPicture captures a rectangle until it stops changing, which yields a
 * reference; TimeUntilShown then captures the same rectangle until Matches accepts it. Both count
 * from a start time the caller takes from the same steady clock. A process from Spawn should end
 * in Stop, which also reaps it.
 */
#include "common/screen_bench.h"

#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace zembench {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy because it sorts. {4, 1, 3} gives 3, {4, 1, 3, 2} gives 2.5, and no values give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<uint32_t> Capture(Display* d, const Rect& r) {
    std::vector<uint32_t> out;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    // A failed capture is an empty picture, which Matches and Uniform both refuse.
    if (image == nullptr) return out;
    out.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out[static_cast<std::size_t>(y) * r.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

bool Matches(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double tolerance) {
    if (a.size() != b.size() || a.empty()) return false;
    // Rounded down: 1000 pixels at 0.0025 allow 2 differences, and the third ends the comparison.
    std::size_t wrong = 0, limit = static_cast<std::size_t>(a.size() * tolerance);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ++wrong > limit) return false;
    return true;
}

bool Uniform(const std::vector<uint32_t>& a) {
    return !a.empty() && std::all_of(a.begin(), a.end(), [&](uint32_t p) { return p == a[0]; });
}

std::vector<uint32_t> SettledPicture(Display* d, const Rect& r, Clock::time_point start,
                                     double minMs, double maxMs, const BlankTest& blank) {
    std::vector<uint32_t> last;
    auto stableSince = Clock::now();
    while (Ms(Clock::now() - start) < maxMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<uint32_t> now = Capture(d, r);
        // The comparison is exact, so a single changed pixel restarts the 1.5 s, and so does every
        // blank picture.
        if (now != last || blank(now)) {
            last = now;
            stableSince = Clock::now();
        } else if (Ms(Clock::now() - stableSince) > 1500 && Ms(Clock::now() - start) > minMs) {
            break;
        }
    }
    // After maxMs this is the latest picture, even if it was still changing.
    return last;
}

double TimeUntilShown(Display* d, const Rect& r, Clock::time_point start,
                      const std::vector<uint32_t>& reference, double tolerance, double maxMs) {
    while (Ms(Clock::now() - start) < maxMs) {
        // The clock is read after the capture, so the result includes the time the capture took.
        if (Matches(Capture(d, r), reference, tolerance)) return Ms(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string s = *e;
        bool replaced = false;
        // Names are compared with their "=", so "A=1" does not replace "AB=2". Every entry of
        // extraEnv must therefore contain one.
        for (const std::string& x : extraEnv)
            replaced |= s.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced) env.push_back(s);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    // These pointers borrow from args and env, neither of which may change until the spawn is
    // done.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;  // never kill(-1): that would signal every process of this user
    kill(pid, SIGTERM);
    // 300 waits of 10 ms make the 3 s. waitpid both notices the exit and reaps, which works only
    // for our own children.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double RssMiB(pid_t pid) {
    // The kernel gives the value in kB: 51200 becomes 50 MiB. A process that is gone gives 0.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

bool PortOpen(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

}  // namespace zembench
