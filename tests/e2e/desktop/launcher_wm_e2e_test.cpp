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
#include "tests/common/skin_geometry.h"
#include "tests/e2e/common/e2e_process.h"

namespace {

namespace fs = std::filesystem;

// The QQ link of the demo login page, in the page (the login window's view: skin_geometry.h).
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
// The window carries the launcher's own icon for the manager (its largest image).
bool HasOwnIcon(const std::string& xid) { return Has(Output("xprop -id " + xid + " _NET_WM_ICON"), "Icon (128 x 128)"); }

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

// Whether the manager has made the window the active one (keys go to it).
bool Active(const std::string& xid) {
    const std::vector<std::string> lines = Lines(Output("xdotool getactivewindow"));
    return !lines.empty() && lines[0] == xid;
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
    EXPECT_TRUE(HasOwnIcon(back)) << Output("xprop -id " + back + " _NET_WM_ICON | head -3");
    EXPECT_TRUE(HasOwnIcon(login));
    // The login window is exactly its Win32 rectangle, centred in the work area (no panel).
    std::string geometry = Output("xdotool getwindowgeometry --shell " + login);
    EXPECT_TRUE(Has(geometry, "WIDTH=" + std::to_string(skin::kPairWidth) + "\n") &&
                Has(geometry, "HEIGHT=" + std::to_string(skin::kPairHeight) + "\n"))
        << geometry;
    Corner at = Origin(login);
    EXPECT_EQ(at.x, skin::Centred(1600, skin::kPairWidth));
    EXPECT_EQ(at.y, skin::Centred(900, skin::kPairHeight));
    const long pageX = at.x + skin::kPageLeft, pageY = at.y + skin::kPageTop;
    EXPECT_TRUE(WaitFor([&] { return DemoLoginPageShown(pageX, pageY); }, 20)) << "the login page is not drawn";
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");

    // The login window's minimise button iconifies both; the manager's restore of the backdrop
    // (its taskbar button) brings both back where they were, the login window above.
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(at.x + skin::kMinimiseButtonX) + " " +
                     std::to_string(at.y + skin::kMinimiseButtonY) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Iconic(back) && Iconic(login); }, 10)) << WmState(back) << WmState(login);
    ASSERT_TRUE(Tool("xdotool windowactivate " + back));
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10)) << WmState(back) << WmState(login);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");
    Corner again = Origin(login);
    EXPECT_EQ(again.x, at.x);
    EXPECT_EQ(again.y, at.y);
    ASSERT_TRUE(WaitFor([&] { return DemoLoginPageShown(pageX, pageY); }, 10)) << "the login page is not drawn again";

    // A click in the page, then on its QQ link: the QQ window opens above the pair.
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(pageX + 700) + " " + std::to_string(pageY + 450) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10)) << "the click did not make the login window active";
    ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(pageX + kQQLinkX) + " " + std::to_string(pageY + kQQLinkY) +
                     " click 1"));
    std::string qq;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& xid : Windows())
            if (xid != back && xid != login && Shown(xid)) qq = xid;
        return !qq.empty();
    }, 15)) << "no QQ window";
    EXPECT_TRUE(HasOwnIcon(qq));
    EXPECT_TRUE(WaitFor([&] { return Has(ReadAll(log), "GET /qqconn/oauth/redirect_to_login.php"); }, 15)) << ReadAll(log);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(qq) > StackIndex(login); }, 10))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");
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
    ASSERT_TRUE(WaitFor([&] { return Active(back); }, 10));
    ASSERT_TRUE(Tool("xdotool key alt+F4"));
    auto questions = [] { return Lines(Output("xdotool search --onlyvisible --name '^提示$'")); };
    auto question = [&] { return !questions().empty(); };
    ASSERT_TRUE(WaitFor(question, 10)) << "no exit question";
    // Escape goes to the question once the manager has made it the active window.
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> shown = questions();
        return !shown.empty() && Active(shown.back());
    }, 10)) << "the exit question is not the active window";
    ASSERT_TRUE(Tool("xdotool key Escape"));
    ASSERT_TRUE(WaitFor([&] { return !question(); }, 10));
    int status = 0;
    EXPECT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher is still running";

    // Alt+F4 on the login window closes it without asking, which ends the launcher.
    ASSERT_TRUE(Tool("xdotool windowactivate --sync " + login));
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10));
    ASSERT_TRUE(Tool("xdotool key alt+F4"));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10)) << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
