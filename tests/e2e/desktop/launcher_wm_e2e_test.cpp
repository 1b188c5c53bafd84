// The Linux launcher under a real window manager (openbox on a display of its own) against
// the demo platform: the backdrop carries the taskbar button and the login window none; the
// login window has exactly its Win32 size; the minimise button iconifies the pair and the
// manager's restore brings it back with the login window above; a click in the page and then
// on the QQ link opens the QQ window on top; the desktop toggle flips the manager's showing-desktop state; Alt+F4 on the
// backdrop asks the exit question and on the login window quits.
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

// The QQ link of the demo login page, in the page (the login window's view at 147, 147).
constexpr long kQQLinkX = 230, kQQLinkY = 318;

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

bool Tool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
bool Iconic(const std::string& xid) { return Has(WmState(xid), "window state: Iconic"); }

// The manager's stacking order, bottom first; -1 when the window is not in it.
int StackIndex(const std::string& xid) {
    std::string out = Output("xprop -root _NET_CLIENT_LIST_STACKING");
    int index = 0;
    for (size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2), ++index)
        if (std::to_string(std::stoul(out.substr(at), nullptr, 16)) == xid) return index;
    return -1;
}

// The window's top-left corner on the screen.
struct Corner {
    long x, y;
};
Corner Origin(const std::string& xid) {
    Corner p{0, 0};
    for (const std::string& line : Lines(Output("xdotool getwindowgeometry --shell " + xid))) {
        std::sscanf(line.c_str(), "X=%ld", &p.x);
        std::sscanf(line.c_str(), "Y=%ld", &p.y);
    }
    return p;
}

bool ShowingDesktop() { return Has(Output("xprop -root _NET_SHOWING_DESKTOP"), "= 1"); }

class LauncherWindowManagerE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Has(Output("xprop -root _NET_SUPPORTING_WM_CHECK"), "window id")) << "needs a window manager";
        dir = fs::temp_directory_path() / ("zem-launcher-wm-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"data", "config", "cache", "tmp"}) fs::create_directories(dir / sub);
        log = dir / "requests.log";
        std::string why;
        demo = StartDemoPlatform({"--request-log", log.string()}, dir / "demo.out", ZEM_DEMO_PORT, why);
        ASSERT_GT(demo, 0) << why;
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

TEST_F(LauncherWindowManagerE2E, MinimiseRestoreDesktopToggleAndCloseRequests) {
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
    EXPECT_GT(StackIndex(login), StackIndex(back));

    // The login window's minimise button iconifies both; the manager's restore of the backdrop
    // (its taskbar button) brings both back where they were, the login window above.
    // The login window is exactly its Win32 rectangle, centred in the work area (no panel).
    std::string geometry = Output("xdotool getwindowgeometry --shell " + login);
    EXPECT_TRUE(Has(geometry, "WIDTH=1266\n") && Has(geometry, "HEIGHT=814\n")) << geometry;
    Corner at = Origin(login);
    EXPECT_EQ(at.x, (1600 - 1266) / 2);
    EXPECT_EQ(at.y, (900 - 814) / 2);
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(at.x + 1101) + " " + std::to_string(at.y + 93) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Iconic(back) && Iconic(login); }, 10)) << WmState(back) << WmState(login);
    ASSERT_TRUE(Tool("xdotool windowactivate " + back));
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10)) << WmState(back) << WmState(login);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");
    Corner again = Origin(login);
    EXPECT_EQ(again.x, at.x);
    EXPECT_EQ(again.y, at.y);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // A click in the page, then on its QQ link: the QQ window opens above the pair.
    const long pageX = at.x + 147, pageY = at.y + 147;
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(pageX + 700) + " " + std::to_string(pageY + 450) + " click 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(pageX + kQQLinkX) + " " + std::to_string(pageY + kQQLinkY) +
                     " click 1"));
    std::string qq;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& xid : Windows())
            if (xid != back && xid != login && Shown(xid)) qq = xid;
        return !qq.empty();
    }, 15)) << "no QQ window";
    EXPECT_TRUE(WaitFor([&] { return Has(ReadAll(log), "GET /qqconn/oauth/redirect_to_login.php"); }, 15)) << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_GT(StackIndex(qq), StackIndex(login)) << Output("xprop -root _NET_CLIENT_LIST_STACKING");
    EXPECT_GT(StackIndex(qq), StackIndex(back));
    // The manager's close of the QQ window closes it.
    ASSERT_TRUE(Tool("wmctrl -i -c " + qq));
    EXPECT_TRUE(WaitFor([&] { return !Shown(qq); }, 10)) << WmState(qq);

    // The desktop toggle asks the manager to show the desktop, and a second one to stop.
    for (bool showing : {true, false}) {
        pid_t toggle = Spawn({ZEM_LAUNCHER_BINARY, "/ShowDeskTop"}, Env(), dir / "toggle.out");
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return waitpid(toggle, &status, WNOHANG) == toggle; }, 15));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(WaitFor([&] { return ShowingDesktop() == showing; }, 5)) << Output("xprop -root _NET_SHOWING_DESKTOP");
    }
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10)) << WmState(back) << WmState(login);

    // Alt+F4 on the backdrop asks the exit question (Escape answers no: the launcher stays).
    ASSERT_TRUE(Tool("xdotool windowactivate --sync " + back));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Tool("xdotool key alt+F4"));
    auto question = [] { return !Lines(Output("xdotool search --onlyvisible --name '^提示$'")).empty(); };
    ASSERT_TRUE(WaitFor(question, 10)) << "no exit question";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Tool("xdotool key Escape"));
    ASSERT_TRUE(WaitFor([&] { return !question(); }, 10));
    int status = 0;
    EXPECT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher is still running";

    // Alt+F4 on the login window closes it without asking, which ends the launcher.
    ASSERT_TRUE(Tool("xdotool windowactivate --sync " + login));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Tool("xdotool key alt+F4"));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10)) << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// Under a manager that keeps a top panel's margin out of the work area (with_window_manager.sh
// with ZEM_WM_TOP_MARGIN): the pair opens centred below the panel, and the game window
// maximises to the whole work area, its caption strip below the panel too.
TEST_F(LauncherWindowManagerE2E, PanelAtTheTopKeepsThePairAndTheGameWindowInTheWorkArea) {
    const char* margin = std::getenv("ZEM_WM_TOP_MARGIN");
    ASSERT_NE(nullptr, margin) << "runs under a manager with a top margin";
    const long top = std::atol(margin);
    ASSERT_GT(top, 0);
    EXPECT_TRUE(Has(Output("xprop -root _NET_WORKAREA"), "= 0, " + std::to_string(top) + ", 1600, " +
                                                            std::to_string(900 - top)))
        << Output("xprop -root _NET_WORKAREA");
    launcher = Spawn({ZEM_LAUNCHER_BINARY}, Env(), dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    std::string back, login;
    ASSERT_TRUE(WaitFor([&] {
        back.clear();
        login.clear();
        for (const std::string& xid : Windows()) {
            if (!Shown(xid)) continue;
            (Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") ? login : back) = xid;
        }
        return !back.empty() && !login.empty();
    }, 30)) << Output("xdotool search --name '^Zemrath$'");
    const Corner at = Origin(login);
    EXPECT_EQ((1600 - 1266) / 2, at.x);
    EXPECT_EQ(top + (900 - top - 814) / 2, at.y);
    EXPECT_EQ(at.x, Origin(back).x);
    EXPECT_EQ(at.y, Origin(back).y);

    // The page's start button (clicked again until the page has painted and takes it).
    const long startX = at.x + 147 + 258, startY = at.y + 147 + 279;
    int polls = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (Has(ReadAll(log), "GET /zem/wd/start.html?")) return true;
        if (polls++ % 10 == 0)
            Tool("xdotool mousemove " + std::to_string(startX) + " " + std::to_string(startY) + " click 1");
        return false;
    }, 30)) << ReadAll(log);
    std::string game;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& xid : Windows())
            if (xid != back && xid != login && Shown(xid)) game = xid;
        return !game.empty() && Origin(game).y == top;
    }, 15)) << "no game window in the work area" << (game.empty() ? std::string() : Output("xdotool getwindowgeometry --shell " + game));
    const Corner g = Origin(game);
    EXPECT_EQ(0, g.x);
    EXPECT_EQ(top, g.y);
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + game);
    EXPECT_TRUE(Has(geometry, "WIDTH=1600\n") && Has(geometry, "HEIGHT=" + std::to_string(900 - top) + "\n")) << geometry;
}

}  // namespace
