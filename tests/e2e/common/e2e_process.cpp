/*
 * Runs child processes and shell tools for the suites and turns what they print into answers.
 * Programs under test go through Spawn and Stop, which work on a process id, while one-off tools
 * run through a shell and are read from a pipe to the end. Window and colour queries return false
 * when their tool gives no usable line, so a caller can repeat them inside WaitFor until the
 * screen catches up. StartDemoPlatform joins the parts: it spawns the server, polls its output
 * file and stops it again if the port is not the one asked for.
 */
#include "e2e_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    // Read as bytes: a screen dump is no text.
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

int TimeScale() {
    const char* scale = std::getenv("ZEM_TEST_TIME_SCALE");
    const int factor = scale != nullptr ? std::atoi(scale) : 1;
    // Text that is no number reads as 0, so "fast", "0" and "11" all fall back to 1, as does an
    // unset variable.
    return factor >= 1 && factor <= 10 ? factor : 1;
}

// The deadline uses the steady clock, which changes to the system time do not move. With a scale
// of 3, a wait of 10 seconds lasts up to 30.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * TimeScale());
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One last test catches a condition that came true during the final sleep, and gives a wait of
    // 0 seconds its single try.
    return condition();
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const fs::path& out) {
    // The pointers borrow the strings in args, which outlive the call; the null entry ends the
    // list, as posix_spawn requires.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra entries come before the inherited ones, so a lookup that takes the first match, as
    // glibc's getenv does, finds the test's value when a name occurs twice.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    // Pointers are taken once env is complete, since growing it could move the strings they point
    // to.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error becomes a duplicate of the opened output, so both share one file position and
    // do not overwrite each other. The open has to come first.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    // The error comes back as the return value, and argv[0] is used as a path without a search
    // through PATH.
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? pid : -1;
}

void Stop(pid_t pid) {
    // A child that did not start has -1 here, and kill would take 0 or -1 as a whole group of
    // processes.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        // A child that has ended stays a zombie until waitpid collects it, so this call both
        // detects the end and reaps it.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait may block.
    waitpid(pid, nullptr, 0);
}

bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

namespace {

// The X=, Y=, WIDTH= and HEIGHT= lines of an xdotool --shell geometry report.
bool ReadGeometry(const std::string& command, int& x, int& y, int& width, int& height) {
    FILE* out = popen((command + " 2>/dev/null").c_str(), "r");
    if (out == nullptr) return false;
    char line[128];
    int found = 0;
    while (fgets(line, sizeof line, out) != nullptr) {
        // Each sscanf gives 1 for its own line and 0 for the others, so the sum counts the values
        // read; lines such as WINDOW= add nothing.
        found += std::sscanf(line, "X=%d", &x) + std::sscanf(line, "Y=%d", &y) +
                 std::sscanf(line, "WIDTH=%d", &width) + std::sscanf(line, "HEIGHT=%d", &height);
    }
    pclose(out);
    return found >= 4;
}

}  // namespace

bool WindowGeometry(const std::string& name, int& x, int& y, int& width, int& height) {
    return ReadGeometry(
        "xdotool search --onlyvisible --name '" + name + "' getwindowgeometry --shell", x, y, width,
        height);
}

bool WindowGeometryOf(const std::string& id, int& x, int& y, int& width, int& height) {
    return ReadGeometry("xdotool getwindowgeometry --shell " + id, x, y, width, height);
}

bool ScreenColour(int x, int y, unsigned& rgb) {
    // Under a nested compositor (a Wayland session) the player sees the display it draws on,
    // which ZEM_SCREEN_DISPLAY names; elsewhere that is the launcher's own.
    const char* screen = std::getenv("ZEM_SCREEN_DISPLAY");
    // The prefix sets DISPLAY for the import command alone and leaves the test's own environment
    // as it is.
    const std::string display =
        screen != nullptr && *screen != '\0' ? std::string("DISPLAY=") + screen + " " : "";
    const std::string command = display + "import -window root -crop 1x1+" + std::to_string(x) +
                                "+" + std::to_string(y) + " -depth 8 txt:- 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return false;
    char line[256];
    bool found = false;
    while (fgets(line, sizeof line, out) != nullptr) {
        // "0,0: (21,16,12)  #15100C  srgb(21,16,12)": the hex colour after the position.
        const char* hash = std::strchr(line, '#');
        if (line[0] != '#' && hash != nullptr && std::sscanf(hash + 1, "%6x", &rgb) == 1)
            found = true;
    }
    pclose(out);
    return found;
}

bool ScreenDrawnAround(int x, int y) {
    // The area is centred on the point: (100, 50) asks for 60x20+70+40.
    const std::string command = "import -window root -crop 60x20+" + std::to_string(x - 30) + "+" +
                                std::to_string(y - 10) + " -depth 8 txt:- 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return false;
    char line[256];
    std::vector<unsigned> colours;
    while (fgets(line, sizeof line, out) != nullptr) {
        const char* hash = std::strchr(line, '#');
        unsigned rgb = 0;
        // Skips the listing's header, which starts with '#', and lines without a hex colour.
        if (line[0] == '#' || hash == nullptr || std::sscanf(hash + 1, "%6x", &rgb) != 1) continue;
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) colours.push_back(rgb);
    }
    pclose(out);
    return colours.size() > 2;
}

namespace {

// The demo pages' button gradient (#d9a441 to #9c6b1e): strong red, little blue.
bool ButtonColour(unsigned rgb) {
    // Both ends of the gradient pass: d9, a4, 41 and 9c, 6b, 1e. The page background 15, 10, 0c
    // fails on red.
    const unsigned r = rgb >> 16, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return r >= 0x90 && g >= 0x60 && g < r && b < 0x60;
}

}  // namespace

bool DemoLoginPageShown(int left, int top) {
    unsigned background = 0, button = 0;
    // The page's own background beside the panel, and its start button.
    return ScreenColour(left + 20, top + 20, background) && background == 0x15100c &&
           ScreenColour(left + 258, top + 279, button) && ButtonColour(button);
}

bool DemoButtonShownAt(int x, int y) {
    unsigned colour = 0;
    return ScreenColour(x, y, colour) && ButtonColour(colour);
}

pid_t StartDemoPlatform(const std::vector<std::string>& arguments, const fs::path& output, int port,
                        std::string& why) {
    std::vector<std::string> argv = {ZEM_DEMO_PLATFORM_BINARY, "--port", std::to_string(port)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(argv, {}, output);
    if (pid <= 0) {
        why = "the demo platform could not be started";
        return -1;
    }
    // It prints its port once it listens; the launcher's hosts are fixed at build time, so it
    // must have that one.
    if (!WaitFor([&] { return !ReadAll(output).empty(); }, 10)) {
        // Spawn sends both output streams to this file, so an error message also ends the wait; it
        // then fails the comparison below and is quoted in the reason.
        why = "the demo platform did not start";
    } else if (ReadAll(output) != std::to_string(port) + "\n") {
        why = "port " + std::to_string(port) +
              " is taken (is scripts/run running?): " + ReadAll(output);
    } else {
        return pid;
    }
    // Both failures end here, so the child is stopped and reaped before the caller gets -1.
    Stop(pid);
    return -1;
}
