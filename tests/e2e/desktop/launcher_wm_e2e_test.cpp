// The Linux launcher under a real window manager (openbox on a display of its own) against
// the demo platform: the backdrop carries the taskbar button and the login window none; the
// desktop toggle flips the manager's showing-desktop state and the pair comes back after it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_config.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? pid : -1;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
    return out;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string WmState(const std::string& xid) { return Output("xprop -id " + xid + " _NET_WM_STATE WM_STATE"); }
bool Shown(const std::string& xid) { return Has(WmState(xid), "window state: Normal"); }

bool ShowingDesktop() { return Has(Output("xprop -root _NET_SHOWING_DESKTOP"), "= 1"); }

class LauncherWindowManagerE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Has(Output("xprop -root _NET_SUPPORTING_WM_CHECK"), "window id")) << "needs a window manager";
        dir = fs::temp_directory_path() / ("zem-launcher-wm-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"data", "config", "cache", "tmp"}) fs::create_directories(dir / sub);
        log = dir / "requests.log";
        demo = Spawn({ZEM_DEMO_PLATFORM_BINARY, "--port", std::to_string(ZEM_DEMO_PORT), "--request-log", log.string()},
                     {}, dir / "demo.out");
        ASSERT_GT(demo, 0);
        ASSERT_TRUE(WaitFor([&] { return !ReadAll(dir / "demo.out").empty(); }, 10)) << "the demo platform did not start";
        ASSERT_EQ(std::to_string(ZEM_DEMO_PORT) + "\n", ReadAll(dir / "demo.out"))
            << "port " << ZEM_DEMO_PORT << " is taken (is scripts/run running?)";
    }
    void TearDown() override {
        Stop(launcher);
        Stop(demo);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> Env() const {
        return {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                "XDG_CACHE_HOME=" + (dir / "cache").string(), "TMPDIR=" + (dir / "tmp").string()};
    }
    // The launcher's visible windows (all carry its title).
    std::vector<std::string> Windows() const { return Lines(Output("xdotool search --onlyvisible --name '^Zemrath$'")); }

    fs::path dir, log;
    pid_t demo = -1, launcher = -1;
};

TEST_F(LauncherWindowManagerE2E, TaskbarHintsAndTheDesktopToggle) {
    launcher = Spawn({ZEM_LAUNCHER_BINARY}, Env(), dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    ASSERT_TRUE(WaitFor([&] { return Has(ReadAll(log), "GET /zem/wd/index.html?referer="); }, 30)) << ReadAll(log);
    // Both windows are shown once the page is; which is which the taskbar hints tell.
    std::string back, login;
    ASSERT_TRUE(WaitFor([&] {
        back.clear();
        login.clear();
        for (const std::string& xid : Windows()) {
            if (!Shown(xid)) continue;
            (Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") ? login : back) = xid;
        }
        return !back.empty() && !login.empty();
    }, 20)) << Output("xdotool search --name '^Zemrath$'");
    EXPECT_TRUE(Has(WmState(login), "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_FALSE(Has(WmState(back), "_NET_WM_STATE_SKIP_PAGER"));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the page paints

    // The desktop toggle asks the manager to show the desktop, and a second one to stop.
    for (bool showing : {true, false}) {
        pid_t toggle = Spawn({ZEM_LAUNCHER_BINARY, "/ShowDeskTop"}, Env(), dir / "toggle.out");
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return waitpid(toggle, &status, WNOHANG) == toggle; }, 15));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(WaitFor([&] { return ShowingDesktop() == showing; }, 5)) << Output("xprop -root _NET_SHOWING_DESKTOP");
    }
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10)) << WmState(back) << WmState(login);
}

}  // namespace
