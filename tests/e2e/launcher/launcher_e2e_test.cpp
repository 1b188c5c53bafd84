// The Linux launcher end to end: the real binary with WebKitGTK on the build's private X
// display against the demo platform, driven with xdotool as a player would. What the pages
// asked of the platform (its request log) shows how far the session got.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The bare 1600 x 900 display has no panel: the work area is the whole screen.
constexpr int kScreenWidth = 1600, kScreenHeight = 900;
constexpr int kPairX = skin::Centred(kScreenWidth, skin::kPairWidth),
              kPairY = skin::Centred(kScreenHeight, skin::kPairHeight);
constexpr int kPageX = kPairX + skin::kPageLeft, kPageY = kPairY + skin::kPageTop;
// The exit button of the login window, on the screen.
constexpr int kExitX = kPairX + skin::kExitButtonX, kExitY = kPairY + skin::kExitButtonY;
// The demo game page's return link, on the game window over the work area.
constexpr int kReturnLinkX = (kScreenWidth - 632) / 2 + 94, kReturnLinkY = 27 + 225;

// The visible windows whose name matches, by X id.
std::vector<std::string> VisibleWindows(const std::string& name) {
    std::vector<std::string> ids;
    if (FILE* out = popen(
            ("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null").c_str(), "r")) {
        char line[64];
        while (fgets(line, sizeof line, out) != nullptr)
            ids.push_back(std::to_string(std::strtoul(line, nullptr, 10)));
        pclose(out);
    }
    return ids;
}

// Whether a visible window of the launcher has that size.
bool WindowOfSizeShown(int width, int height) {
    for (const std::string& id : VisibleWindows("^Zemrath$")) {
        int x = 0, y = 0, w = 0, h = 0;
        if (WindowGeometryOf(id, x, y, w, h) && w == width && h == height) return true;
    }
    return false;
}

// The game window covers the work area.
bool GameWindowShown() { return WindowOfSizeShown(kScreenWidth, kScreenHeight); }

class LauncherE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "runs on the build's private X display";
        dir = fs::temp_directory_path() / ("zem-launcher-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"data", "config", "cache", "tmp"})
            fs::create_directories(dir / sub);
        log = dir / "requests.log";
        StartDemo({});
    }
    void TearDown() override {
        Stop(launcher);
        Stop(demo);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void StartLauncher(const std::vector<std::string>& arguments = {},
                       const std::vector<std::string>& extraEnv = {},
                       const char* binary = ZEM_LAUNCHER_BINARY) {
        std::vector<std::string> args = {binary};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_CACHE_HOME=" + (dir / "cache").string(),
                                        "TMPDIR=" + (dir / "tmp").string()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        launcher = Spawn(args, env, dir / "launcher.out");
        ASSERT_GT(launcher, 0);
    }
    bool Requested(const std::string& part, size_t times = 1) {
        return Count(ReadAll(log), part) >= times;
    }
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
    // The environment a process was started with (what exec gave it), one entry a line.
    static std::string StartEnvironment(pid_t pid) {
        std::string text = ReadAll("/proc/" + std::to_string(pid) + "/environ");
        for (char& c : text)
            if (c == '\0') c = '\n';
        return "\n" + text;
    }
    // Whether the launcher's own process (child: false) or its page's process (true) has a
    // library whose path holds part mapped.
    bool Maps(bool child, const std::string& part) {
        std::vector<pid_t> pids = {launcher};
        if (child) pids = PageProcesses();
        for (pid_t pid : pids) {
            if (ReadAll("/proc/" + std::to_string(pid) + "/maps").find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // The launcher's page processes (WebKit's web processes), oldest first, zombies left out.
    std::vector<pid_t> PageProcesses() {
        std::vector<std::pair<unsigned long long, pid_t>> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.find("(WebKitWebProces") == std::string::npos)
                continue;
            std::istringstream rest(line.substr(line.rfind(')') + 2));
            std::string field, state;
            pid_t parent = 0;
            rest >> state >> parent;
            // Field 22, the start time, is the 20th after the name.
            unsigned long long started = 0;
            for (int i = 0; i < 17 && rest >> field; ++i) {
            }
            rest >> started;
            if (parent == launcher && state != "Z")
                found.push_back({started, std::stoi(entry.path().filename().string())});
        }
        std::sort(found.begin(), found.end());
        std::vector<pid_t> pids;
        for (const auto& f : found) pids.push_back(f.second);
        return pids;
    }
    // Waits for the login pair with its page painted.
    void WaitForLoginPage() {
        ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
            << ReadAll(log);
        ASSERT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 20))
            << ReadAll(log);
        ASSERT_TRUE(WaitFor([] { return Xdotool("search --onlyvisible --name '^Zemrath$'"); }, 15));
        ASSERT_TRUE(WaitFor(
            [] {
                return DemoLoginPageShown(skin::Centred(1600, skin::kPairWidth) + skin::kPageLeft,
                                          skin::Centred(900, skin::kPairHeight) + skin::kPageTop);
            },
            20))
            << "the login page is not drawn";
    }
    void ClickStart() {
        const int pageX = (1600 - 1266) / 2 + 147, pageY = (900 - 814) / 2 + 147;
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pageX + 258) + " " +
                            std::to_string(pageY + 279) + " click 1"));
    }
    // The exit button asks first; "Yes" ends the launcher with exit code 0.
    void ExitThroughTheQuestion() {
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string((1600 - 1266) / 2 + 1131) + " " +
                            std::to_string((900 - 814) / 2 + 73) + " click 1"));
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^提示$", x, y, width, height); }, 10))
            << "no exit question";
        // The box is laid out and placed once it is mapped: its buttons are where they stay
        // when two looks agree.
        ASSERT_TRUE(WaitFor(
            [&] {
                int x2 = 0, y2 = 0, width2 = 0, height2 = 0;
                const bool same = WindowGeometry("^提示$", x2, y2, width2, height2) && x2 == x &&
                                  y2 == y && width2 == width && height2 == height;
                x = x2, y = y2, width = width2, height = height2;
                return same;
            },
            10))
            << "the exit question does not settle";
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width * 3 / 4) + " " +
                            std::to_string(y + height - 16) + " click 1"));
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 10)) << "it did not quit";
        launcher = -1;
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(0, WEXITSTATUS(status));
    }

    fs::path dir, log;
    pid_t demo = -1, launcher = -1;
};

TEST_F(LauncherE2E, WithoutADisplayAStartEndsWithTheReasonWhileTheInstallReportStillGoesOut) {
    const std::vector<std::string> noDisplay = {"DISPLAY=", "GDK_BACKEND=x11"};
    StartLauncher({}, noDisplay);
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 20))
        << "a start with nothing to show on must end";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(std::string::npos, ReadAll(dir / "launcher.out").find("no display"))
        << ReadAll(dir / "launcher.out");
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
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    EXPECT_TRUE(Requested("&version=3000&"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 15))
        << ReadAll(log);
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /ps.gif?"); }, 15)) << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return DemoLoginPageShown(kPageX, kPageY); }, 20))
        << "the login page is not drawn";
    // Pages are drawn without the GPU: the GL driver is the page's process's own, none is
    // loaded in the launcher's (some 50 MiB for the software one).
    if (fs::exists("/usr/share/glvnd/egl_vendor.d/50_mesa.json")) {
        EXPECT_TRUE(Maps(true, "libEGL_mesa")) << "the page's process composes with GL";
        EXPECT_FALSE(Maps(false, "libEGL_mesa"));
    }

    // The page's start button: the login window keeps its page and the game window loads the
    // address that carried the start signal.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(kPageX + 258) + " " +
                        std::to_string(kPageY + 279) + " click 1"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return Requested(
                "GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1");
        },
        15))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor(
        [] { return GameWindowShown() && DemoButtonShownAt(kReturnLinkX, kReturnLinkY); }, 20))
        << "the game page is not drawn";
    // Once per start: the game window's; the login view's navigation is refused before its
    // request leaves (a real platform's start ticket is spent only once).
    EXPECT_EQ(1u, Count(ReadAll(log),
                        "GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1 "))
        << ReadAll(log);
    // The hidden login window gives its page's process up while the game runs: the game
    // page's is the only one left.
    EXPECT_TRUE(WaitFor([&] { return PageProcesses().size() == 1; }, 15))
        << PageProcesses().size() << " page processes";

    // The game page's return link closes the game window (before the page it names is even
    // asked for) and the login page loads again.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(kReturnLinkX) + " " +
                        std::to_string(kReturnLinkY) + " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer=", 2); }, 15))
        << ReadAll(log);
    // The login page has a process again, the game page's has ended with its window.
    EXPECT_TRUE(WaitFor([&] { return PageProcesses().size() == 1; }, 15))
        << PageProcesses().size() << " page processes";
    // The version check runs once per run, not once per page (its signature beside it is
    // fetched once too).
    EXPECT_EQ(1u, Count(ReadAll(log), "GET /quarne/zem/official/app.ini "));
    EXPECT_EQ(1u, Count(ReadAll(log), "GET /quarne/zem/official/app.ini.sig "));
    int status = 0;
    ASSERT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher is still running";
    // The game window has gone from over the exit button, and the login page is drawn again.
    ASSERT_TRUE(
        WaitFor([] { return !GameWindowShown() && DemoLoginPageShown(kPageX, kPageY); }, 15))
        << "the game window is still shown";

    // The exit button asks first; "Yes" ends the launcher with exit code 0.
    ASSERT_TRUE(
        Xdotool("mousemove " + std::to_string(kExitX) + " " + std::to_string(kExitY) + " click 1"));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^提示$", x, y, width, height); }, 10))
        << "no exit question";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width * 3 / 4) + " " +
                        std::to_string(y + height - 16) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10))
        << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// The topmost visible window of the display, by the X stacking order.
std::string TopmostVisibleWindow() {
    std::string visible;
    if (FILE* out = popen("xdotool search --onlyvisible --name '' 2>/dev/null", "r")) {
        char line[64];
        while (fgets(line, sizeof line, out) != nullptr)
            visible += " " + std::to_string(std::strtoul(line, nullptr, 10)) + " ";
        pclose(out);
    }
    std::string top;
    if (FILE* out = popen("xwininfo -root -children 2>/dev/null", "r")) {
        char line[512];
        while (fgets(line, sizeof line, out) != nullptr) {
            unsigned long id = 0;
            // xwininfo lists the root's children topmost first.
            if (std::sscanf(line, " 0x%lx", &id) == 1 &&
                visible.find(" " + std::to_string(id) + " ") != std::string::npos) {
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
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                             std::to_string(left) + "+" + std::to_string(top);
    if (std::system(("import -window root -crop " + crop + " -depth 8 txt:" + shot.string() +
                     " >/dev/null 2>&1")
                        .c_str()) != 0)
        return false;
    return Count(ReadAll(shot), "#FFFF00") >= 20;
}

// How the desktop asks for large text: the font DPI doubled through the toolkit's variable or
// through the XSETTINGS a desktop's settings daemon publishes (Xft/DPI 192, in 1/1024 units).
enum class LargeText { kToolkitVariable, kXSettings };

class LauncherLargeTextE2E : public LauncherE2E, public ::testing::WithParamInterface<LargeText> {
protected:
    void TearDown() override {
        LauncherE2E::TearDown();
        Stop(settingsDaemon);
    }
    // Publishes Xft/DPI 192 on the display until the test ends.
    void PublishLargeText() {
        const fs::path conf = dir / "xsettings.conf", out = dir / "xsettingsd.out";
        std::ofstream(conf) << "Xft/DPI 196608\n";
        settingsDaemon = Spawn({"/usr/bin/xsettingsd", "-c", conf.string()}, {}, out);
        ASSERT_GT(settingsDaemon, 0);
        ASSERT_TRUE(
            WaitFor([&] { return ReadAll(out).find("Created window") != std::string::npos; }, 10))
            << ReadAll(out);
    }
    pid_t settingsDaemon = -1;
};

// The first screen pixel, row by row from the top, inside the rectangle whose colour
// (0xRRGGBB) passes the test.
bool FindOnScreen(int left, int top, int width, int height, const std::function<bool(unsigned)>& is,
                  int& x, int& y) {
    if (width <= 0 || height <= 0) return false;
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                             std::to_string(left) + "+" + std::to_string(top);
    FILE* out =
        popen(("import -window root -crop " + crop + " -depth 8 txt:- 2>/dev/null").c_str(), "r");
    if (out == nullptr) return false;
    bool found = false;
    char line[256];
    while (!found && fgets(line, sizeof line, out) != nullptr) {
        int px = 0, py = 0;
        const char* hash = std::strstr(line, "  #");
        if (std::sscanf(line, "%d,%d:", &px, &py) != 2 || hash == nullptr) continue;
        if (is(static_cast<unsigned>(std::strtoul(hash + 3, nullptr, 16)))) {
            x = left + px;
            y = top + py;
            found = true;
        }
    }
    pclose(out);
    return found;
}

// The demo pages' button gradient, and the gold of their links.
bool ButtonPixel(unsigned c) {
    const unsigned r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
    return r >= 0x90 && g >= 0x60 && g < r && b < 0x60;
}
bool LinkPixel(unsigned c) {
    return (c >> 16) >= 0xe0 && ((c >> 8) & 0xff) >= 0xb0 && (c & 0xff) <= 0x90;
}

// With the font DPI doubled the page keeps the size it is laid out for inside its fixed view
// (whose scroll bars are hidden); only the form controls, whose text is the desktop's own,
// grow. The start button is in view and signs in, and after the game the QQ link below it is
// in view and opens the QQ window.
TEST_P(LauncherLargeTextE2E, TheStartButtonAndTheQQLinkStayInReach) {
    std::vector<std::string> env;
    if (GetParam() == LargeText::kToolkitVariable) {
        env.push_back("GDK_DPI_SCALE=2");
    } else {
        PublishLargeText();
    }
    StartLauncher({}, env);
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    // The start button, down the column through it: where the page draws it at 96 DPI, or
    // lower by what the larger controls above it take, and inside the view.
    const int viewBottom = kPageY + skin::kPageHeight;
    int bx = 0, buttonTop = 0, buttonBottom = 0, ignored = 0;
    const auto buttonShown = [&] {
        unsigned background = 0;
        return ScreenColour(kPageX + 20, kPageY + 20, background) && background == 0x15100c &&
               FindOnScreen(kPageX + 258, kPageY + 200, 1, skin::kPageHeight - 200, ButtonPixel, bx,
                            buttonTop);
    };
    ASSERT_TRUE(WaitFor(buttonShown, 20)) << "no start button in the view";
    ASSERT_TRUE(FindOnScreen(
        bx, buttonTop, 1, viewBottom - buttonTop, [](unsigned c) { return !ButtonPixel(c); },
        ignored, buttonBottom));
    EXPECT_GE(buttonTop, kPageY + 260);
    EXPECT_LT(buttonBottom, viewBottom);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(bx) + " " +
                        std::to_string((buttonTop + buttonBottom) / 2) + " click 1"));
    ASSERT_TRUE(
        WaitFor([&] { return Requested("GET /zem/wd/start.html?wd_username=player1"); }, 15))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor(
        [] { return GameWindowShown() && DemoButtonShownAt(kReturnLinkX, kReturnLinkY); }, 20))
        << "the game page is not drawn";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(kReturnLinkX) + " " +
                        std::to_string(kReturnLinkY) + " click 1"));
    // The QQ link's gold text below the button, inside the view.
    int qx = 0, qy = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            return !GameWindowShown() && buttonShown() &&
                   FindOnScreen(kPageX + 200, buttonBottom, 60,
                                std::min(80, viewBottom - buttonBottom), LinkPixel, qx, qy);
        },
        20))
        << "the login page is back without its QQ link in the view";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(qx) + " " + std::to_string(qy) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /qqconn/oauth/redirect_to_login.php"); }, 15))
        << ReadAll(log);
    EXPECT_TRUE(WaitFor([] { return WindowOfSizeShown(skin::kQQWidth, skin::kQQHeight); }, 15))
        << "no QQ window";
}

INSTANTIATE_TEST_SUITE_P(FontDpiDoubled, LauncherLargeTextE2E,
                         ::testing::Values(LargeText::kToolkitVariable, LargeText::kXSettings));

TEST_F(LauncherE2E, PlatformDownAtStartShowsTheErrorTextAndAClickRetriesOnceItIsBack) {
    Stop(demo);
    demo = -1;
    StartLauncher();
    // The pair is shown centred with the error text in the status label.
    const int pairX = kPairX, pairY = kPairY;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(
        WaitFor([&] { return WindowGeometry("^Zemrath$", x, y, width, height) && x == pairX; }, 20))
        << "no window shown centred: " << x << "," << y;
    EXPECT_EQ(pairY, y);
    ASSERT_TRUE(WaitFor(
        [&] {
            return YellowTextIn(dir, pairX + skin::kStatusLeft, pairY + skin::kStatusTop,
                                skin::kStatusWidth, skin::kStatusHeight);
        },
        10))
        << "no error text in the status label";

    // The platform comes back; a click on the text's area (its top left corner, off the
    // strokes) loads the login page.
    RestartDemo({});
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pairX + skin::kStatusLeft + 2) + " " +
                        std::to_string(pairY + skin::kStatusTop + 2) + " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 20))
        << ReadAll(log);
    // Shown once it loaded: the version check starts.
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 15))
        << ReadAll(log);
    int status = 0;
    EXPECT_FALSE(Exited(status));
}

TEST_F(LauncherE2E, QuittingWithTheQQWindowOpenExitsWithZero) {
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return DemoLoginPageShown(kPageX, kPageY); }, 20))
        << "the login page is not drawn";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(kPageX + 228) + " " +
                        std::to_string(kPageY + 318) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /qqconn/oauth/redirect_to_login.php"); }, 15))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return WindowOfSizeShown(skin::kQQWidth, skin::kQQHeight); }, 15))
        << "no QQ window";

    // The exit button (outside the QQ window) asks first; "Yes" ends the launcher, QQ window
    // and all, with code 0.
    ExitThroughTheQuestion();
}

// On this bare display (no window manager) the X stacking order is the launcher's own; under a
// window manager the desktop suite (launcher_wm_e2e) checks the same.
TEST_F(LauncherE2E, TheQQWindowFromAFreshStartIsOnTop) {
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor([] { return DemoLoginPageShown(kPageX, kPageY); }, 20))
        << "the login page is not drawn";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(kPageX + 228) + " " +
                        std::to_string(kPageY + 318) + " click 1"));
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /qqconn/oauth/redirect_to_login.php"); }, 15))
        << ReadAll(log);
    std::string top;
    int x = 0, y = 0, width = 0, height = 0;
    const bool onTop = WaitFor(
        [&] {
            top = TopmostVisibleWindow();
            return !top.empty() && WindowGeometryOf(top, x, y, width, height) &&
                   width == skin::kQQWidth && height == skin::kQQHeight;
        },
        10);
    EXPECT_TRUE(onTop) << "the topmost window is " << top << " (" << width << "x" << height << ")";
}

TEST_F(LauncherE2E, AnAcceptedUpgradeStartsTheInstallerAndTheLauncherExitsWithZero) {
    RestartDemo({"--offer-upgrade", "3.0.0.1"});
    const fs::path installerLog = dir / "installer.log";
    launcher = Spawn(
        {ZEM_LAUNCHER_BINARY},
        {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
         "XDG_CACHE_HOME=" + (dir / "cache").string(), "TMPDIR=" + (dir / "tmp").string(),
         "ZEM_DEMO_INSTALLER_LOG=" + installerLog.string()},
        dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    // The notice comes once the login page has been shown; its one button accepts.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^升级提醒$", x, y, width, height); }, 40))
        << ReadAll(log);
    // Its button is drawn where the click goes.
    ASSERT_TRUE(WaitFor([&] { return ScreenDrawnAround(x + width - 40, y + height - 16); }, 10))
        << "the notice is not drawn";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width - 40) + " " +
                        std::to_string(y + height - 16) + " click 1"));
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 30)) << "it did not quit: " << ReadAll(log);
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status))
        << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
        << ReadAll(dir / "launcher.out");
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(WaitFor([&] { return ReadAll(installerLog) == "/S\n"; }, 10))
        << ReadAll(installerLog);
}

// A crash of the launcher (the test build's deliberate one: a fault, then an abort) leaves one
// record in the data folder's Crash folder and ends the process by its signal; the next start
// sends the record once to the crash address and deletes it; the start after that sends
// nothing. The demo platform lists what it received, and the symboliser names the function
// that crashed.
TEST_F(LauncherE2E, ACrashLeavesARecordThatTheNextStartSendsOnce) {
    const fs::path crashes = dir / "data" / "quarne" / "zem" / "Crash";
    const std::pair<const char*, int> cases[] = {{"fault", SIGSEGV}, {"abort", SIGABRT}};
    for (const auto& [how, signal] : cases) {
        SCOPED_TRACE(how);
        // Under AddressSanitizer the fault is the launcher's to report, not the sanitizer's.
        StartLauncher({},
                      {std::string("ZEM_CRASH_ON_PURPOSE=") + how,
                       "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1"},
                      ZEM_CRASHTEST_BINARY);
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return Exited(status); }, 60)) << "the test build did not crash";
        launcher = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        std::vector<fs::path> records;
        for (const auto& entry : fs::directory_iterator(crashes)) records.push_back(entry.path());
        ASSERT_EQ(records.size(), 1u);
        const std::string record = ReadAll(records[0]);
        const std::string stem = records[0].stem().string();
        EXPECT_EQ(stem.rfind("crash-", 0), 0u) << stem;
        EXPECT_EQ(records[0].extension(), ".txt");
        EXPECT_NE(record.find("\nversion=3000 "), std::string::npos) << record;
        EXPECT_NE(record.find("\nsignal=" + std::to_string(signal) + " SIG"), std::string::npos)
            << record;
        EXPECT_NE(record.find("\ntime="), std::string::npos) << record;
        EXPECT_EQ(record.find("\nmachine=\n"), std::string::npos) << "no machine id: " << record;
        EXPECT_NE(record.find("\nthread="), std::string::npos) << record;
        EXPECT_NE(record.find("zemrath-crashtest +0x"), std::string::npos) << record;
        // The build's binaries name the crash's own function.
        FILE* tool = popen((std::string(ZEM_SYMBOLISE) + " " + records[0].string() + " " +
                            fs::path(ZEM_CRASHTEST_BINARY).parent_path().string() + " 2>&1")
                               .c_str(),
                           "r");
        ASSERT_NE(tool, nullptr);
        std::string symbolised;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, tool) != nullptr) symbolised += buffer;
        pclose(tool);
        EXPECT_NE(symbolised.find("CrashAsAsked"), std::string::npos) << symbolised;

        // The next start (the shipped program) sends it and deletes it.
        const std::string post = "POST /crashreport?name=" + stem + "&part=record 200";
        StartLauncher();
        ASSERT_TRUE(WaitFor([&] { return Requested(post); }, 30)) << ReadAll(log);
        EXPECT_TRUE(WaitFor([&] { return fs::is_empty(crashes); }, 10));
        Stop(launcher);
        const size_t activations = Count(ReadAll(log), "GET /ps.gif?");
        // A start after that finds nothing to send.
        StartLauncher();
        ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(log), "GET /ps.gif?") > activations; }, 30))
            << ReadAll(log);
        Stop(launcher);
        launcher = -1;
        EXPECT_EQ(Count(ReadAll(log), "POST /crashreport?name=" + stem), 1u) << ReadAll(log);
        EXPECT_EQ(Count(ReadAll(log), "POST /crashreport"), std::string(how) == "fault" ? 1u : 2u);
        // What the demo platform lists: the record, whole.
        FILE* list = popen(
            ("curl -s http://127.0.0.1:" + std::to_string(ZEM_DEMO_PORT) + "/crashreports").c_str(),
            "r");
        ASSERT_NE(list, nullptr);
        std::string listed;
        while (fgets(buffer, sizeof buffer, list) != nullptr) listed += buffer;
        pclose(list);
        EXPECT_NE(listed.find(stem + " record " + std::to_string(record.size()) + "\n"),
                  std::string::npos)
            << listed;
    }
}

// The renderer's variables are in the launcher's environment before the toolkit starts (its
// first step completes it, before its start is counted: once), so no GL driver loads in the
// launcher, and the page's process gets them; the driver list the launcher itself ran with is
// not handed on.
TEST_F(LauncherE2E, TheRenderingEnvironmentIsThereFromTheStartAndReachesThePageProcess) {
    StartLauncher({}, {"WEBKIT_DISABLE_DMABUF_RENDERER="});
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    // An empty value is the player's own: kept, and nothing to add for but the drivers.
    std::vector<pid_t> pages;
    ASSERT_TRUE(WaitFor([&] { return !(pages = PageProcesses()).empty(); }, 15));
    for (pid_t page : pages) {
        const std::string environment = StartEnvironment(page);
        EXPECT_NE(environment.find("\nWEBKIT_DISABLE_DMABUF_RENDERER=\n"), std::string::npos)
            << environment;
    }
    Stop(launcher);

    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer=", 2); }, 30))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor([&] { return !(pages = PageProcesses()).empty(); }, 15));
    for (pid_t page : pages) {
        const std::string environment = StartEnvironment(page);
        EXPECT_NE(environment.find("\nWEBKIT_DISABLE_DMABUF_RENDERER=1\n"), std::string::npos)
            << environment;
        EXPECT_EQ(environment.find("\n__EGL_VENDOR_LIBRARY_FILENAMES="), std::string::npos)
            << environment;
        EXPECT_EQ(environment.find("\nZEM_PLAYERS_EGL_VENDOR_LIBRARY_FILENAMES="),
                  std::string::npos)
            << environment;
    }
    // The driver list was empty in the launcher from the start: its toolkit loaded none.
    if (fs::exists("/usr/share/glvnd/egl_vendor.d/50_mesa.json")) {
        ASSERT_TRUE(WaitFor([] { return DemoLoginPageShown(kPageX, kPageY); }, 20))
            << "the login page is not drawn";
        EXPECT_FALSE(Maps(false, "libEGL_mesa"));
    }
    // Two starts, each counted once.
    EXPECT_NE(ReadAll(dir / "data" / "quarne" / "zem" / "Daskel.ini").find("RunCount=2"),
              std::string::npos)
        << ReadAll(dir / "data" / "quarne" / "zem" / "Daskel.ini");
    EXPECT_EQ(Count(ReadAll(log), "&runcount=2&"), 1u) << ReadAll(log);
}

// Whether the screen shows the status label's yellow text inside the rectangle.
bool YellowTextAt(const fs::path& dir, int left, int top, int width, int height) {
    return YellowTextIn(dir, left, top, width, height);
}

TEST_F(LauncherE2E, AnEndedLoginPageProcessShowsTheErrorTextAndItsClickReloadsTheLoginPage) {
    StartLauncher();
    WaitForLoginPage();
    const std::vector<pid_t> pages = PageProcesses();
    ASSERT_FALSE(pages.empty());
    for (pid_t pid : pages) kill(pid, SIGKILL);
    const int pairX = (1600 - 1266) / 2, pairY = (900 - 814) / 2;
    ASSERT_TRUE(WaitFor([&] { return YellowTextAt(dir, pairX + 474, pairY + 423, 320, 26); }, 15))
        << "no error text in the status label";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(pairX + 474 + 2) + " " +
                        std::to_string(pairY + 423 + 2) + " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /zem/wd/index.html?referer=", 2); }, 20))
        << ReadAll(log);
    // The page is back: its start button works.
    ASSERT_TRUE(WaitFor(
        [] {
            return DemoLoginPageShown(skin::Centred(1600, skin::kPairWidth) + skin::kPageLeft,
                                      skin::Centred(900, skin::kPairHeight) + skin::kPageTop);
        },
        20))
        << "the login page is not drawn";
    ClickStart();
    EXPECT_TRUE(
        WaitFor([&] { return Requested("GET /zem/wd/start.html?wd_username=player1"); }, 15))
        << ReadAll(log);
}

TEST_F(LauncherE2E, AnEndedGamePageProcessReloadsOnceThenTheWindowAsksAndItsClickReloads) {
    StartLauncher();
    WaitForLoginPage();
    const std::vector<pid_t> before = PageProcesses();
    ClickStart();
    const std::string start =
        "GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1 ";
    ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(log), start) == 1; }, 15)) << ReadAll(log);
    // The game's page process is the one that was not there before.
    pid_t game = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (pid_t pid : PageProcesses())
                if (std::find(before.begin(), before.end(), pid) == before.end()) game = pid;
            return game > 0;
        },
        15));
    kill(game, SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(log), start) == 2; }, 20))
        << "not reloaded: " << ReadAll(log);
    // Again within the minute: the window shows the message instead of reloading.
    pid_t again = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (pid_t pid : PageProcesses())
                if (std::find(before.begin(), before.end(), pid) == before.end() && pid != game)
                    again = pid;
            return again > 0;
        },
        15));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(again, SIGKILL);
    const int labelLeft = (1600 - 360) / 2, labelTop = 27 + (900 - 27 - 32) / 2;
    ASSERT_TRUE(WaitFor([&] { return YellowTextAt(dir, labelLeft, labelTop, 360, 32); }, 15))
        << "no message";
    EXPECT_EQ(2u, Count(ReadAll(log), start));
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(labelLeft + 180) + " " +
                        std::to_string(labelTop + 16) + " click 1"));
    EXPECT_TRUE(WaitFor([&] { return Count(ReadAll(log), start) == 3; }, 20)) << ReadAll(log);
}

TEST_F(LauncherE2E, APagePrintingInALoopShowsNoDialogAndTheExitQuestionStillComes) {
    RestartDemo({"--login-page", "print-loop"});
    StartLauncher();
    WaitForLoginPage();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // a few rounds of print()
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_FALSE(WindowGeometry("[Pp]rint|打印", x, y, width, height)) << "a print dialog is shown";
    ExitThroughTheQuestion();
}

TEST_F(LauncherE2E, AThirdPartyFramesStartAddressStartsNothing) {
    RestartDemo({"--login-page", "frame-marker"});
    StartLauncher();
    WaitForLoginPage();
    const std::string framed =
        "GET /zem/wd/start.html?wd_username=framed&wd_server=f1&wd_entergame=1 ";
    ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(log), framed) == 1; }, 15)) << ReadAll(log);
    // The player's own start opens the game with the player's address, requested once; the
    // frame's was the frame's own request only.
    ClickStart();
    const std::string own =
        "GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1 ";
    ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(log), own) == 1; }, 15)) << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(1u, Count(ReadAll(log), own)) << ReadAll(log);
    EXPECT_EQ(1u, Count(ReadAll(log), framed)) << ReadAll(log);
}

TEST_F(LauncherE2E, AFirstPageThatStallsShowsTheErrorTextAndALateAnswerStillShowsThePage) {
    // The answer comes well after the launcher's limit, also in a slower (sanitizer) build.
    RestartDemo({"--login-delay-ms", std::to_string(15000 + 7000 * TimeScale())});
    StartLauncher();
    const int pairX = (1600 - 1266) / 2, pairY = (900 - 814) / 2;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(
        WaitFor([&] { return WindowGeometry("^Zemrath$", x, y, width, height) && x == pairX; }, 20))
        << "no window shown centred: " << x << "," << y;
    ASSERT_TRUE(WaitFor([&] { return YellowTextAt(dir, pairX + 474, pairY + 423, 320, 26); }, 10))
        << "no error text in the status label";
    EXPECT_FALSE(Requested("GET /quarne/zem/official/app.ini"))
        << "shown as if the page were there";
    // The answer comes late: the page is shown (the version check starts with it).
    EXPECT_TRUE(WaitFor([&] { return Requested("GET /quarne/zem/official/app.ini"); }, 20))
        << ReadAll(log);
}

}  // namespace
