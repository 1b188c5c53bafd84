// The Linux launcher under a real window manager (openbox on a display of its own) against
// the demo platform: the backdrop carries the taskbar button and the login window none; the
// login window has exactly its Win32 size; the minimise button iconifies the pair and the
// manager's restore brings it back with the login window above; a drag moves both; the game
// opens and its return link brings the pair back in place; a click in the page and then
// on the QQ link opens the QQ window on top; the desktop toggle flips the manager's showing-desktop
// state; Alt+F4 on the backdrop asks the exit question and on the login window quits.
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
#include "tests/e2e/common/desktop_windows.h"
#include "tests/e2e/common/e2e_process.h"
#include "tests/e2e/common/launcher_fixture.h"
#include "tests/e2e/common/screen_input.h"

namespace {

namespace fs = std::filesystem;

// The QQ link of the demo login page, in the page (the login window's view: skin_geometry.h).
constexpr long kQQLinkX = 230, kQQLinkY = 318;

// Whether the manager closes the active window on Alt+F4 (openbox); mutter's own key grabs do
// not see keys sent through the test extension reliably, so its close request is asked for
// directly there (the launcher hears the same request either way).
bool KeyCloses() {
    const char* manager = std::getenv("ZEM_WINDOW_MANAGER");
    return manager == nullptr || std::string(manager) == "openbox";
}
bool CloseActive(const std::string& xid) {
    if (KeyCloses()) return Input("key alt+F4");
    return Tool("wmctrl -i -c " + xid);
}
// The colour of one screen pixel, as red + green + blue; -1 when it cannot be read.
int ScreenBrightness(long x, long y) {
    std::string out = Output("DISPLAY=" + ScreenDisplay() + " import -window root -crop 1x1+" +
                             std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:-");
    // "0,0: (r,g,b)  #RRGGBB  srgb(r,g,b)" after a comment line.
    size_t at = out.find("  #", out.find("0,0:"));
    if (at == std::string::npos || out.size() < at + 9) return -1;
    unsigned long rgb = std::strtoul(out.substr(at + 3, 6).c_str(), nullptr, 16);
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}
// GNOME's manager composites the screen; openbox does not.
bool Composited() {
    const char* manager = std::getenv("ZEM_WINDOW_MANAGER");
    return manager != nullptr && std::string(manager).rfind("mutter", 0) == 0;
}
// A picture of the whole screen into ZEM_SCREENSHOT_DIR, when the caller gives one.
void Screenshot(const std::string& name) {
    const char* dir = std::getenv("ZEM_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    const char* manager = std::getenv("ZEM_WINDOW_MANAGER");
    std::string file =
        std::string(dir) + "/" + (manager != nullptr ? manager : "openbox") + "-" + name + ".png";
    Tool("DISPLAY=" + ScreenDisplay() + " import -window root '" + file + "'");
}
bool Iconic(const std::string& xid) { return Has(WmState(xid), "window state: Iconic"); }
// The window carries the launcher's own icon for the manager (its largest image).
bool HasOwnIcon(const std::string& xid) {
    return Has(Output("xprop -id " + xid + " _NET_WM_ICON"), "Icon (128 x 128)");
}

// The manager's stacking order, bottom first; -1 when the window is not in it.
int StackIndex(const std::string& xid) {
    std::string out = Output("xprop -root _NET_CLIENT_LIST_STACKING");
    int index = 0;
    for (size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2), ++index)
        if (std::to_string(std::stoul(out.substr(at), nullptr, 16)) == xid) return index;
    return -1;
}

bool ShowingDesktop() { return Has(Output("xprop -root _NET_SHOWING_DESKTOP"), "= 1"); }

class LauncherWindowManagerE2E : public LauncherDesktopFixture {
protected:
    LauncherWindowManagerE2E() : LauncherDesktopFixture("zem-launcher-wm-e2e") {}
    void SetUp() override {
        ASSERT_TRUE(WindowManagerRunning()) << "needs a window manager";
        LauncherDesktopFixture::SetUp();
    }
    // Both windows of the pair once the manager shows them, told apart by the taskbar hint
    // (the login window has no button there).
    ::testing::AssertionResult WaitForPair(std::string& back, std::string& login) const {
        const bool shown = WaitFor(
            [&] {
                back.clear();
                login.clear();
                for (const std::string& xid : LauncherWindows()) {
                    if (!Shown(xid)) continue;
                    (Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") ? login : back) = xid;
                }
                return !back.empty() && !login.empty();
            },
            30);
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Output("xdotool search --name '^Zemrath$'");
    }
    // Clicks the page's start button at (x, y) on the screen, again every second until the
    // page has painted and takes it, then waits for the game window (neither of the pair) to
    // fill the work area below `top`.
    ::testing::AssertionResult SignInAt(long x, long y, long top, const std::string& back,
                                        const std::string& login, std::string& game) const {
        int polls = 0;
        if (!WaitFor(
                [&] {
                    if (Has(ReadAll(log), "GET /zem/wd/start.html?")) return true;
                    if (polls++ % 10 == 0) Click(x, y);
                    return false;
                },
                30))
            return ::testing::AssertionFailure() << "not signed in: " << ReadAll(log);
        if (WaitFor(
                [&] {
                    for (const std::string& xid : LauncherWindows())
                        if (xid != back && xid != login && Shown(xid)) game = xid;
                    return !game.empty() && Origin(game).y == top;
                },
                15))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no game window in the work area"
               << (game.empty() ? std::string()
                                : Output("xdotool getwindowgeometry --shell " + game));
    }
};

TEST_F(LauncherWindowManagerE2E, MinimiseRestoreDesktopToggleAndCloseRequests) {
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(WaitFor([&] { return Has(ReadAll(log), "GET /zem/wd/index.html?referer="); }, 30))
        << ReadAll(log);
    // Both windows are shown once the page is; which is which the taskbar hints tell.
    std::string back, login;
    ASSERT_TRUE(WaitFor(
        [&] {
            back.clear();
            login.clear();
            // Centred: before that the backdrop waits off screen without its taskbar button.
            for (const std::string& xid : LauncherWindows()) {
                Corner c = Origin(xid);
                if (!Shown(xid) || c.x != (1600 - 1266) / 2 || c.y != (900 - 814) / 2) continue;
                (Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") ? login : back) = xid;
            }
            return !back.empty() && !login.empty();
        },
        20))
        << Output("xdotool search --name '^Zemrath$'");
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
    EXPECT_TRUE(WaitFor([&] { return DemoLoginPageShown(pageX, pageY); }, 20))
        << "the login page is not drawn";
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");

    // The login window's minimise button iconifies both; the manager's restore of the backdrop
    // (its taskbar button) brings both back where they were, the login window above.
    Screenshot("01-login");
    // The frame's soft edge (the backdrop's left margin, partly transparent) blends with the
    // desktop on a composited screen instead of showing black.
    if (Composited()) {
        EXPECT_GT(ScreenBrightness(at.x + 6, at.y + 407), 60) << "the shadow is drawn over black";
    }
    ASSERT_TRUE(Click(at.x + skin::kMinimiseButtonX, at.y + skin::kMinimiseButtonY));
    ASSERT_TRUE(WaitFor([&] { return Iconic(back) && Iconic(login); }, 10))
        << WmState(back) << WmState(login);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the manager's minimise animation
    Screenshot("02-minimised");
    ASSERT_TRUE(Tool("xdotool windowactivate " + back));
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10))
        << WmState(back) << WmState(login);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");
    Corner again = Origin(login);
    EXPECT_EQ(again.x, at.x);
    EXPECT_EQ(again.y, at.y);
    ASSERT_TRUE(WaitFor([&] { return DemoLoginPageShown(pageX, pageY); }, 10))
        << "the login page is not drawn again";
    Screenshot("03-restored");

    // A drag on the login window's title art moves both windows by the same amount; the
    // manager keeps the pair inside the screen, so the drag goes up and left only as far as
    // the pair may.
    ASSERT_TRUE(Drag(at.x + 600, at.y + 40, -100, -30));
    Corner draggedBack{0, 0}, dragged{0, 0};
    EXPECT_TRUE(WaitFor(
        [&] {
            draggedBack = Origin(back);
            dragged = Origin(login);
            return dragged.x < at.x && dragged.x == draggedBack.x && dragged.y == draggedBack.y;
        },
        10))
        << dragged.x << "," << dragged.y << " backdrop " << draggedBack.x << "," << draggedBack.y;
    EXPECT_GT(StackIndex(login), StackIndex(back));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("04-dragged");
    at = Origin(login);

    // The page's start button opens the game window over the work area with the pair hidden;
    // its return link brings the pair back where it was, the login window above.
    ASSERT_TRUE(Click(at.x + 405, at.y + 425));
    std::string game;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& xid : LauncherWindows())
                if (xid != back && xid != login && Shown(xid)) game = xid;
            return !game.empty() && !Shown(login);
        },
        20))
        << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the game page paints
    Screenshot("05-game");
    Corner gameAt = Origin(game);
    ASSERT_TRUE(Click(gameAt.x + 577, gameAt.y + 253));
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login) && !Shown(game); }, 20))
        << WmState(game);
    EXPECT_TRUE(
        WaitFor([&] { return Count(ReadAll(log), "GET /zem/wd/index.html?referer=") == 2; }, 20))
        << ReadAll(log);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(login) > StackIndex(back); }, 5));
    Corner returned = Origin(login);
    EXPECT_EQ(returned.x, at.x);
    EXPECT_EQ(returned.y, at.y);
    EXPECT_EQ(Origin(back).x, at.x);
    const long movedPageX = at.x + skin::kPageLeft, movedPageY = at.y + skin::kPageTop;
    ASSERT_TRUE(WaitFor([&] { return DemoLoginPageShown(movedPageX, movedPageY); }, 20))
        << "the login page is not drawn after the game";
    Screenshot("06-back-from-game");

    // A click in the page, then on its QQ link: the QQ window opens above the pair.
    ASSERT_TRUE(Click(movedPageX + 700, movedPageY + 450));
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10))
        << "the click did not make the login window active";
    ASSERT_TRUE(Click(movedPageX + kQQLinkX, movedPageY + kQQLinkY));
    std::string qq;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& xid : LauncherWindows())
                if (xid != back && xid != login && Shown(xid)) qq = xid;
            return !qq.empty();
        },
        15))
        << "no QQ window";
    EXPECT_TRUE(HasOwnIcon(qq));
    EXPECT_TRUE(
        WaitFor([&] { return Has(ReadAll(log), "GET /qqconn/oauth/redirect_to_login.php"); }, 15))
        << ReadAll(log);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(qq) > StackIndex(login); }, 10))
        << Output("xprop -root _NET_CLIENT_LIST_STACKING");
    EXPECT_GT(StackIndex(qq), StackIndex(back));
    Screenshot("07-qq");
    // The manager's close of the QQ window closes it.
    ASSERT_TRUE(Tool("wmctrl -i -c " + qq));
    EXPECT_TRUE(WaitFor([&] { return !Shown(qq); }, 10)) << WmState(qq);

    // The desktop toggle asks the manager to show the desktop, and a second one to stop.
    for (bool showing : {true, false}) {
        pid_t toggle = Spawn({ZEM_LAUNCHER_BINARY, "/ShowDeskTop"}, Env(), dir / "toggle.out");
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return waitpid(toggle, &status, WNOHANG) == toggle; }, 15));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(WaitFor([&] { return ShowingDesktop() == showing; }, 5))
            << Output("xprop -root _NET_SHOWING_DESKTOP");
    }
    ASSERT_TRUE(WaitFor([&] { return Shown(back) && Shown(login); }, 10))
        << WmState(back) << WmState(login);

    // Alt+F4 on the backdrop asks the exit question (Escape answers no: the launcher stays).
    // Only openbox's Alt+F4 needs the backdrop active; the other managers' close request names
    // it. (An active backdrop hands the foreground to the login window, as on Windows, so it
    // need not stay active for long.)
    if (KeyCloses()) {
        ASSERT_TRUE(Tool("xdotool windowactivate --sync " + back));
        ASSERT_TRUE(WaitFor([&] { return Active(back); }, 10));
    }
    ASSERT_TRUE(CloseActive(back));
    auto question = [] {
        return !Lines(Output("xdotool search --onlyvisible --name '^提示$'")).empty();
    };
    ASSERT_TRUE(WaitFor(question, 10))
        << "no exit question; active " << Output("xdotool getactivewindow") << " backdrop " << back
        << " login " << login
        << (waitpid(launcher, nullptr, WNOHANG) == launcher ? ", the launcher quit" : "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("08-exit-question");
    // Mutter on Wayland does not always give a new dialog the keyboard focus (its focus-
    // stealing rule); the player then clicks it first.
    const char* manager = std::getenv("ZEM_WINDOW_MANAGER");
    if (manager != nullptr && std::string(manager) == "mutter-wayland") {
        std::string box = Lines(Output("xdotool search --onlyvisible --name '^提示$'")).front();
        ASSERT_TRUE(Tool("xdotool windowactivate --sync " + box));
    }
    ASSERT_TRUE(Input("key Escape"));
    ASSERT_TRUE(WaitFor([&] { return !question(); }, 10));
    int status = 0;
    EXPECT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher is still running";

    // Alt+F4 on the login window closes it without asking, which ends the launcher.
    ASSERT_TRUE(Tool("xdotool windowactivate --sync " + login));
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10));
    ASSERT_TRUE(CloseActive(login));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10))
        << "it did not quit";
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
    EXPECT_TRUE(Has(Output("xprop -root _NET_WORKAREA"),
                    "= 0, " + std::to_string(top) + ", 1600, " + std::to_string(900 - top)))
        << Output("xprop -root _NET_WORKAREA");
    ASSERT_TRUE(StartLauncher());
    std::string back, login;
    ASSERT_TRUE(WaitForPair(back, login));
    const Corner at = Origin(login);
    EXPECT_EQ((1600 - 1266) / 2, at.x);
    EXPECT_EQ(top + (900 - top - 814) / 2, at.y);
    EXPECT_EQ(at.x, Origin(back).x);
    EXPECT_EQ(at.y, Origin(back).y);

    // The page's start button.
    std::string game;
    ASSERT_TRUE(SignInAt(at.x + 147 + 258, at.y + 147 + 279, top, back, login, game));
    const Corner g = Origin(game);
    EXPECT_EQ(0, g.x);
    EXPECT_EQ(top, g.y);
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + game);
    EXPECT_TRUE(Has(geometry, "WIDTH=1600\n") &&
                Has(geometry, "HEIGHT=" + std::to_string(900 - top) + "\n"))
        << geometry;
}

// A 24-bit bottom-up bitmap file of the skin's art as 0xRRGGBB pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
};
Picture ReadBitmap(const std::string& path) {
    Picture p;
    const std::string raw = ReadAll(path);
    if (raw.size() < 54) return p;
    auto le32 = [&](size_t at) {
        return static_cast<int>(
            static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1]) << 8 |
            static_cast<unsigned char>(raw[at + 2]) << 16 |
            static_cast<unsigned>(static_cast<unsigned char>(raw[at + 3])) << 24);
    };
    p.width = le32(18);
    p.height = le32(22);
    const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    if (raw.size() < 54 + stride * p.height) return Picture{};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t at = 54 + stride * (p.height - 1 - y) + 3 * static_cast<size_t>(x);
            p.pixels.push_back(static_cast<unsigned char>(raw[at + 2]) << 16 |
                               static_cast<unsigned char>(raw[at + 1]) << 8 |
                               static_cast<unsigned char>(raw[at]));
        }
    return p;
}
// A rectangle of the screen as 0xRRGGBB pixels, top row first.
Picture ScreenPicture(long x, long y, int width, int height) {
    Picture p;
    const std::string out = Output("DISPLAY=" + ScreenDisplay() + " import -window root -crop " +
                                   std::to_string(width) + "x" + std::to_string(height) + "+" +
                                   std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:-");
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
    for (const std::string& line : Lines(out)) {
        int px = 0, py = 0;
        const size_t hash = line.find("  #");
        if (std::sscanf(line.c_str(), "%d,%d:", &px, &py) != 2 || hash == std::string::npos ||
            px >= width || py >= height)
            continue;
        p.pixels[static_cast<size_t>(py) * width + px] =
            static_cast<unsigned>(std::strtoul(line.substr(hash + 3, 6).c_str(), nullptr, 16));
    }
    return p;
}
// A rectangle of a PNG file, each pixel 0xAARRGGBB (straight alpha).
Picture PngPicture(const std::string& path, long x, long y, int width, int height) {
    Picture p;
    const std::string out = Output("convert '" + path + "' -crop " + std::to_string(width) + "x" +
                                   std::to_string(height) + "+" + std::to_string(x) + "+" +
                                   std::to_string(y) + " +repage -depth 8 txt:-");
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (const std::string& line : Lines(out)) {
        int px = 0, py = 0;
        const size_t hash = line.find("  #");
        if (std::sscanf(line.c_str(), "%d,%d:", &px, &py) != 2 || hash == std::string::npos ||
            px >= width || py >= height || line.size() < hash + 11)
            continue;
        const unsigned rgba =
            static_cast<unsigned>(std::strtoul(line.substr(hash + 3, 8).c_str(), nullptr, 16));
        p.pixels[static_cast<size_t>(py) * width + px] = rgba >> 8 | (rgba & 0xFF) << 24;
    }
    return p;
}
// Pixels of the screen (or of a rectangle "WxH+X+Y" of it) that are exactly the skin's key
// colour.
long KeyColouredPixelsOnScreen(const std::string& crop = "") {
    const std::string out = Output("DISPLAY=" + ScreenDisplay() + " import -window root " +
                                   (crop.empty() ? "" : "-crop " + crop + " ") +
                                   "png:- | convert png:- -fill black +opaque '#FF80FF' -fill "
                                   "white -opaque '#FF80FF' -format '%[fx:round(mean*w*h)]' info:");
    return out.empty() ? -1 : std::atol(out.c_str());
}
// Pixels with a magenta cast (red and blue both well above green) in a rectangle: the rim a
// smoothed key colour leaves.
int MagentaTinted(const Picture& p) {
    int n = 0;
    for (unsigned c : p.pixels) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        n += c <= 0xFFFFFF && r - g > 25 && b - g > 25;
    }
    return n;
}

// At device scale 2 (GDK_SCALE=2) on a 3200 x 1800 screen whose manager keeps an 80-pixel
// (40 logical) top margin: the pair is the skin at twice its size, centred in the work area;
// its round buttons are exactly the 2x art and no key colour shows anywhere; the page's
// start button, clicked at its scaled place, signs in, and the game window fills the work area.
TEST_F(LauncherWindowManagerE2E, DeviceScaleTwoDrawsTheSkinFromItsFineArtInsideTheWorkArea) {
    const char* margin = std::getenv("ZEM_WM_TOP_MARGIN");
    ASSERT_NE(nullptr, margin) << "runs under a manager with a top margin";
    const long top = std::atol(margin);
    ASSERT_TRUE(Has(Output("xdpyinfo"), "dimensions:    3200x1800 pixels"))
        << "runs on a 3200 x 1800 screen";
    ASSERT_TRUE(StartLauncher({"GDK_SCALE=2"}));
    std::string back, login;
    ASSERT_TRUE(WaitForPair(back, login));
    const Corner at = Origin(login);
    EXPECT_EQ((3200 - 2 * 1266) / 2, at.x);
    EXPECT_EQ(top + (1800 - top - 2 * 814) / 2, at.y);
    const std::string size = Output("xdotool getwindowgeometry --shell " + login);
    EXPECT_TRUE(Has(size, "WIDTH=2532\n") && Has(size, "HEIGHT=1628\n")) << size;
    EXPECT_EQ(at.x, Origin(back).x);
    EXPECT_EQ(at.y, Origin(back).y);

    // The page, drawn by the toolkit at the device scale: its background and start button at
    // twice their places in the view.
    const long pageX = at.x + 2 * 147, pageY = at.y + 2 * 147;
    const long startX = pageX + 2 * 258, startY = pageY + 2 * 279;
    ASSERT_TRUE(WaitFor(
        [&] {
            unsigned background = 0;
            return ScreenColour(static_cast<int>(pageX + 40), static_cast<int>(pageY + 40),
                                background) &&
                   background == 0x15100c &&
                   DemoButtonShownAt(static_cast<int>(startX), static_cast<int>(startY));
        },
        30))
        << "the login page is not drawn";
    Screenshot("scale2-login");

    // The round close and minimise buttons are the 2x art pixel for pixel where it is not the
    // key colour, and no pixel of the key colour (nor a rim tinted by it) shows.
    struct Art {
        const char* file;
        long x, y;  // in the login window, logical
    };
    for (const Art& art :
         {Art{"bmp134_login_close.bmp", 1115, 57}, Art{"bmp135_login_min.bmp", 1087, 80}}) {
        SCOPED_TRACE(art.file);
        const Picture want = ReadBitmap(std::string(ZEM_SOURCE_DIR) + "/res/art/2x/" + art.file);
        ASSERT_GT(want.width, 0);
        const Picture seen =
            ScreenPicture(at.x + 2 * art.x, at.y + 2 * art.y, want.width, want.height);
        int differ = 0, compared = 0;
        for (size_t i = 0; i < want.pixels.size(); ++i) {
            if (want.pixels[i] == 0xFF80FF) continue;
            ++compared;
            differ += seen.pixels[i] != want.pixels[i];
        }
        EXPECT_GT(compared, want.width * want.height / 2);
        EXPECT_EQ(0, differ) << "of " << compared << " pixels";
        EXPECT_EQ(0, MagentaTinted(seen));
    }
    // The backdrop's frame and title art, seen through the login window's holes round its
    // top-left corner, is the 2x art pixel for pixel wherever that art is opaque (no blend
    // with what lies behind), not the 1x art enlarged and smoothed.
    {
        const Picture want =
            PngPicture(std::string(ZEM_SOURCE_DIR) + "/res/art/2x/backdrop.png", 0, 0, 300, 200);
        const Picture seen = ScreenPicture(at.x, at.y, want.width, want.height);
        int differ = 0, compared = 0;
        for (size_t i = 0; i < want.pixels.size(); ++i) {
            if ((want.pixels[i] >> 24) != 0xFF) continue;
            ++compared;
            differ += seen.pixels[i] != (want.pixels[i] & 0xFFFFFF);
        }
        EXPECT_GT(compared, want.width * want.height / 2);
        EXPECT_EQ(0, differ) << "of " << compared << " backdrop pixels";
    }
    EXPECT_EQ(0, KeyColouredPixelsOnScreen());

    // Sign in at the start button's scaled place.
    std::string game;
    ASSERT_TRUE(SignInAt(startX, startY, top, back, login, game));
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + game);
    EXPECT_EQ(0, Origin(game).x);
    EXPECT_TRUE(Has(geometry, "WIDTH=3200\n") &&
                Has(geometry, "HEIGHT=" + std::to_string(1800 - top) + "\n"))
        << geometry;
    // Its caption strip and buttons (the page below may animate in any colour).
    const std::string strip = "3200x54+0+" + std::to_string(top);
    ASSERT_TRUE(WaitFor([&] { return KeyColouredPixelsOnScreen(strip) == 0; }, 10))
        << KeyColouredPixelsOnScreen(strip) << " key-coloured pixels on the game window's strip";
    Screenshot("scale2-game");
}

}  // namespace
