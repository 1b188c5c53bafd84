// The Linux launcher end to end: the real binary with WebKitGTK on the build's private X
// display against the demo platform, driven with xdotool as a player would. What the pages
// asked of the platform (its request log) shows how far the session got.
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
#include "tests/e2e/common/e2e_process.h"

namespace {

namespace fs = std::filesystem;

class LauncherE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "runs on the build's private X display";
        dir = fs::temp_directory_path() / ("zem-launcher-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"data", "config", "cache", "tmp"}) fs::create_directories(dir / sub);
        log = dir / "requests.log";
        StartDemo({});
    }
    void TearDown() override {
        Stop(launcher);
        Stop(demo);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void StartLauncher(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> args = {ZEM_LAUNCHER_BINARY};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_CACHE_HOME=" + (dir / "cache").string(), "TMPDIR=" + (dir / "tmp").string()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        launcher = Spawn(args, env, dir / "launcher.out");
        ASSERT_GT(launcher, 0);
    }
    bool Requested(const std::string& part, size_t times = 1) { return Count(ReadAll(log), part) >= times; }
    // The demo platform, on the port the launcher was built for, logging every request.
    void StartDemo(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--request-log", log.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string why;
        std::error_code ignored;
        fs::remove(dir / "demo.out", ignored);
        demo = StartDemoPlatform(args, dir / "demo.out", ZEM_DEMO_PORT, why);
        ASSERT_GT(demo, 0) << why;
    }
    // Stops the demo platform and starts it again with extra options (none: as SetUp does).
    void RestartDemo(const std::vector<std::string>& extra) {
        Stop(demo);
        StartDemo(extra);
    }
    bool Exited(int& status) { return waitpid(launcher, &status, WNOHANG) == launcher; }
    // Whether the launcher's own process (child: false) or its page's process (true) has a
    // library whose path holds part mapped.
    bool Maps(bool child, const std::string& part) {
        std::vector<pid_t> pids = {launcher};
        if (child) pids = PageProcesses();
        for (pid_t pid : pids) {
            if (ReadAll("/proc/" + std::to_string(pid) + "/maps").find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The launcher's page processes (WebKit's web processes), zombies left out.
    std::vector<pid_t> PageProcesses() {
        std::vector<pid_t> pids;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.find("(WebKitWebProces") == std::string::npos) continue;
            std::istringstream rest(line.substr(line.rfind(')') + 2));
            std::string state;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == launcher && state != "Z") pids.push_back(std::stoi(entry.path().filename().string()));
        }
        return pids;
    }

    fs::path dir, log;
    pid_t demo = -1, launcher = -1;
};

TEST_F(LauncherE2E, WithoutADisplayAStartEndsWithTheReasonWhileTheInstallReportStillGoesOut) {
    const std::vector<std::string> noDisplay = {"DISPLAY=", "GDK_BACKEND=x11"};
    StartLauncher({}, noDisplay);
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 20)) << "a start with nothing to show on must end";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(std::string::npos, ReadAll(dir / "launcher.out").find("no display")) << ReadAll(dir / "launcher.out");
    EXPECT_FALSE(Requested("GET /zem/wd/index.html")) << ReadAll(log);

    StartLauncher({"/setupsucc"}, noDisplay);
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 30));
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Requested("GET /ps.gif?id=2")) << ReadAll(log);
}

TEST_F(LauncherE2E, SignsInPlaysAndReturnsToTheLoginWindow) {
    StartLauncher();
    // The login page loads in the login window; its first showing starts the version check and
    // its document reports the activation.
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30)) << ReadAll(log);
    EXPECT_TRUE(Requested("&version=3000&"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 15)) << ReadAll(log);
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /ps.gif?"); }, 15)) << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return Xdotool("search --onlyvisible --name '^Zemrath$'"); }, 15));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the page paints
    // Pages are drawn without the GPU: the GL driver is the page's process's own, none is
    // loaded in the launcher's (some 50 MiB for the software one).
    if (fs::exists("/usr/share/glvnd/egl_vendor.d/50_mesa.json")) {
        EXPECT_TRUE(Maps(true, "libEGL_mesa")) << "the page's process composes with GL";
        EXPECT_FALSE(Maps(false, "libEGL_mesa"));
    }

    // The page's start button: the login window keeps its page and the game window loads the
    // address that carried the start signal.
    // Without a panel the work area of the 1600 x 900 display is the whole screen.
    const int pageX = (1600 - 1266) / 2 + 147, pageY = (900 - 814) / 2 + 147;
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pageX + 258) + " " + std::to_string(pageY + 279) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1"); },
                        15))
        << ReadAll(log);
    // The hidden login window gives its page's process up while the game runs: the game
    // page's is the only one left.
    EXPECT_TRUE(WaitFor([&] { return PageProcesses().size() == 1; }, 15)) << PageProcesses().size() << " page processes";
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // The game page's return link closes the game window (before the page it names is even
    // asked for) and the login page loads again.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string((1600 - 632) / 2 + 94) + " " + std::to_string(27 + 225) + " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer=", 2); }, 15)) << ReadAll(log);
    // The login page has a process again, the game page's has ended with its window.
    EXPECT_TRUE(WaitFor([&] { return PageProcesses().size() == 1; }, 15)) << PageProcesses().size() << " page processes";
    // The version check runs once per run, not once per page (its signature beside it is
    // fetched once too).
    EXPECT_EQ(1u, Count(ReadAll(log), "GET /quarne/zem/official/app.ini "));
    EXPECT_EQ(1u, Count(ReadAll(log), "GET /quarne/zem/official/app.ini.sig "));
    int status = 0;
    ASSERT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher is still running";
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The exit button asks first; "Yes" ends the launcher with exit code 0.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string((1600 - 1266) / 2 + 1131) + " " +
                        std::to_string((900 - 814) / 2 + 73) + " click 1"));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^提示$", x, y, width, height); }, 10)) << "no exit question";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width * 3 / 4) + " " + std::to_string(y + height - 16) +
                        " click 1"));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10)) << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// The topmost visible window of the display, by the X stacking order.
std::string TopmostVisibleWindow() {
    std::string visible;
    if (FILE* out = popen("xdotool search --onlyvisible --name '' 2>/dev/null", "r")) {
        char line[64];
        while (fgets(line, sizeof line, out) != nullptr) visible += " " + std::to_string(std::strtoul(line, nullptr, 10)) + " ";
        pclose(out);
    }
    std::string top;
    if (FILE* out = popen("xwininfo -root -children 2>/dev/null", "r")) {
        char line[512];
        while (fgets(line, sizeof line, out) != nullptr) {
            unsigned long id = 0;
            // xwininfo lists the root's children topmost first.
            if (std::sscanf(line, " 0x%lx", &id) == 1 && visible.find(" " + std::to_string(id) + " ") != std::string::npos) {
                top = std::to_string(id);
                break;
            }
        }
        pclose(out);
    }
    return top;
}

// Whether the screen shows the status label's yellow text inside the rectangle.
bool YellowTextIn(const fs::path& dir, int left, int top, int width, int height) {
    const fs::path shot = dir / "shot.txt";
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+" +
                             std::to_string(top);
    if (std::system(("import -window root -crop " + crop + " -depth 8 txt:" + shot.string() + " >/dev/null 2>&1").c_str()) != 0)
        return false;
    return Count(ReadAll(shot), "#FFFF00") >= 20;
}

TEST_F(LauncherE2E, PlatformDownAtStartShowsTheErrorTextAndAClickRetriesOnceItIsBack) {
    Stop(demo);
    demo = -1;
    StartLauncher();
    // The pair is shown centred with the error text in the status label.
    const int pairX = (1600 - 1266) / 2, pairY = (900 - 814) / 2;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^Zemrath$", x, y, width, height) && x == pairX; }, 20))
        << "no window shown centred: " << x << "," << y;
    EXPECT_EQ(pairY, y);
    ASSERT_TRUE(WaitFor([&] { return YellowTextIn(dir, pairX + 474, pairY + 423, 320, 26); }, 10))
        << "no error text in the status label";

    // The platform comes back; a click on the text's area (its top left corner, off the
    // strokes) loads the login page.
    RestartDemo({});
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pairX + 474 + 2) + " " + std::to_string(pairY + 423 + 2) +
                        " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 20)) << ReadAll(log);
    // Shown once it loaded: the version check starts.
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 15)) << ReadAll(log);
    int status = 0;
    EXPECT_FALSE(Exited(status));
}

TEST_F(LauncherE2E, QuittingWithTheQQWindowOpenExitsWithZero) {
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30)) << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return Xdotool("search --onlyvisible --name '^Zemrath$'"); }, 15));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the page paints
    const int pageX = (1600 - 1266) / 2 + 147, pageY = (900 - 814) / 2 + 147;
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pageX + 228) + " " + std::to_string(pageY + 318) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /qqconn/oauth/redirect_to_login.php"); }, 15)) << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The exit button (outside the QQ window) asks first; "Yes" ends the launcher, QQ window
    // and all, with code 0.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string((1600 - 1266) / 2 + 1131) + " " +
                        std::to_string((900 - 814) / 2 + 73) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^提示$", x, y, width, height); }, 10)) << "no exit question";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width * 3 / 4) + " " + std::to_string(y + height - 16) +
                        " click 1"));
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 10)) << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// On this bare display (no window manager) the X stacking order is the launcher's own; under a
// window manager the desktop suite (launcher_wm_e2e) checks the same.
TEST_F(LauncherE2E, TheQQWindowFromAFreshStartIsOnTop) {
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30)) << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return Xdotool("search --onlyvisible --name '^Zemrath$'"); }, 15));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the page paints
    const int pageX = (1600 - 1266) / 2 + 147, pageY = (900 - 814) / 2 + 147;
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pageX + 228) + " " + std::to_string(pageY + 318) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /qqconn/oauth/redirect_to_login.php"); }, 15)) << ReadAll(log);
    std::string top;
    int x = 0, y = 0, width = 0, height = 0;
    const bool onTop = WaitFor(
        [&] {
            top = TopmostVisibleWindow();
            return !top.empty() && WindowGeometryOf(top, x, y, width, height) && width == 800 && height == 500;
        },
        10);
    EXPECT_TRUE(onTop) << "the topmost window is " << top << " (" << width << "x" << height << ")";
}

TEST_F(LauncherE2E, AnAcceptedUpgradeStartsTheInstallerAndTheLauncherExitsWithZero) {
    RestartDemo({"--offer-upgrade", "3.0.0.1"});
    const fs::path installerLog = dir / "installer.log";
    launcher = Spawn({ZEM_LAUNCHER_BINARY},
                     {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                      "XDG_CACHE_HOME=" + (dir / "cache").string(), "TMPDIR=" + (dir / "tmp").string(),
                      "ZEM_DEMO_INSTALLER_LOG=" + installerLog.string()},
                     dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    // The notice comes once the login page has been shown; its one button accepts.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^升级提醒$", x, y, width, height); }, 40)) << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width - 40) + " " + std::to_string(y + height - 16) +
                        " click 1"));
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 30)) << "it did not quit: " << ReadAll(log);
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << ReadAll(dir / "launcher.out");
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(WaitFor([&] { return ReadAll(installerLog) == "/S\n"; }, 10)) << ReadAll(installerLog);
}

}  // namespace
