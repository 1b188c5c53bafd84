// The Linux launcher where the display places every window itself and ignores the program's
// moves and shapes: weston with its Xwayland (with_window_manager.sh, ZEM_WINDOW_MANAGER=weston),
// weston without any X display (weston-wayland-only), and GNOME's nested Wayland session with
// the launcher given no X display. The pair must be one window there:
// the backdrop's art drawn under the login window's holes (not black, not beside it), a drag
// moving both, the minimise button leaving the pair usable, the game opening over the whole
// output and its return link bringing the pair back, the page's QQ link opening its window. Where
// the pair is on the screen is read from the screen itself (weston places it, and a Wayland display
// tells no client where its windows are); input goes through the compositor as a player's does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "build_config.h"
#include "tests/common/skin_geometry.h"
#include "tests/e2e/common/e2e_process.h"
#include "tests/e2e/common/launcher_fixture.h"
#include "tests/e2e/common/screen_input.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kPageBackground = 0x15100c;  // the demo login page's own background
// The QQ link of the demo login page, in the page.
constexpr long kQQLinkX = 230, kQQLinkY = 318;

// The compositor's output scale (with_window_manager.sh, ZEM_WESTON_SCALE): device pixels of
// the screen per logical pixel of the session.
int OutputScale() {
    const char* scale = std::getenv("ZEM_WESTON_SCALE");
    return scale != nullptr && std::atoi(scale) > 1 ? std::atoi(scale) : 1;
}

// The whole screen as 8-bit RGB rows (the screen is 1600 logical pixels wide).
struct CPicture {
    std::string rgb;
    int width = 1600 * OutputScale(), height = 0;
    unsigned At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (static_cast<unsigned char>(rgb[i]) << 16) |
               (static_cast<unsigned char>(rgb[i + 1]) << 8) |
               static_cast<unsigned char>(rgb[i + 2]);
    }
};
CPicture Grab() {
    CPicture p;
    p.rgb = Output("DISPLAY=" + ScreenDisplay() + " import -window root -depth 8 rgb:-");
    p.height = static_cast<int>(p.rgb.size() / (3 * static_cast<size_t>(p.width)));
    return p;
}

struct Corner {
    long x = -1, y = -1;
    bool operator==(const Corner& o) const { return x == o.x && y == o.y; }
};
// The top-left corner of the shown login page: the first pixel, row by row, that starts a
// 200-pixel run of the page's background to the right and downwards.
Corner FindPage() {
    const CPicture p = Grab();
    for (int y = 0; y + 200 < p.height; ++y) {
        for (int x = 0; x + 200 < p.width; ++x) {
            if (p.At(x, y) != kPageBackground) continue;
            bool run = true;
            for (int i = 1; i <= 200 && run; i += 8)
                run = p.At(x + i, y) == kPageBackground && p.At(x, y + i) == kPageBackground;
            if (run) return Corner{x, y};
        }
    }
    return Corner{};
}
bool Found(const Corner& c) { return c.x >= 0; }

// The demo pages' button gradient (#d9a441 to #9c6b1e): strong red, little blue.
bool ButtonColour(unsigned rgb) {
    const unsigned r = rgb >> 16, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return r >= 0x90 && g >= 0x60 && g < r && b < 0x60;
}
// The top-left corner of the first button of the demo pages on the screen (a block of the
// button's colour at least 60 x 20 pixels).
Corner FindButton() {
    const CPicture p = Grab();
    for (int y = 0; y + 20 < p.height; ++y) {
        for (int x = 0; x + 60 < p.width; ++x) {
            bool block = true;
            for (int i = 0; i <= 60 && block; i += 6) block = ButtonColour(p.At(x + i, y));
            for (int j = 0; j <= 20 && block; j += 4) block = ButtonColour(p.At(x, y + j));
            if (block) return Corner{x, y};
        }
    }
    return Corner{};
}

int Brightness(unsigned rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}

// A picture of the whole screen into the build tree's test results, named after the session
// (ZEM_SESSION_NAME, else the manager).
void Screenshot(const std::string& name) {
    const char* session = std::getenv("ZEM_SESSION_NAME");
    if (session == nullptr) session = std::getenv("ZEM_WINDOW_MANAGER");
    const fs::path file =
        fs::path(ZEM_SCREENSHOT_DIR) / (std::string(session) + "-" + name + ".png");
    Tool("DISPLAY=" + ScreenDisplay() + " import -window root '" + file.string() + "'");
}

bool HasX() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

class LauncherOneWindowE2E : public LauncherDesktopFixture {
protected:
    LauncherOneWindowE2E() : LauncherDesktopFixture("zem-launcher-one-window") {}
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("ZEM_SCREEN_DISPLAY")) << "runs in a nested session";
        ASSERT_NE(nullptr, std::getenv("WAYLAND_DISPLAY"));
        LauncherDesktopFixture::SetUp();
    }
    // The page shown somewhere on the screen, once it is drawn.
    Corner WaitForPage(double seconds) {
        Corner page;
        WaitFor(
            [&] {
                page = FindPage();
                return Found(page) && DemoLoginPageShown(page.x, page.y);
            },
            seconds);
        return page;
    }
    // Whether the backdrop's art lies under the login window whose page is at `page`: its
    // soft left edge blends with the desktop (the login window's holes are not black) and
    // its gold frame line is drawn a few pixels inside it.
    ::testing::AssertionResult BackdropUnder(const Corner& page) {
        const CPicture p = Grab();
        const long x0 = page.x - skin::kPageLeft, y0 = page.y - skin::kPageTop;
        if (x0 < 0 || y0 + 407 >= p.height)
            return ::testing::AssertionFailure() << "the pair is not all on the screen";
        const int edge = Brightness(p.At(x0 + 6, y0 + 407));
        if (edge <= 60) return ::testing::AssertionFailure() << "the edge is black: " << edge;
        for (long x = x0 + 10; x < x0 + 60; ++x) {
            const unsigned c = p.At(x, y0 + 407);
            if (((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 100)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "no frame line beside the page at " << x0 << "," << y0;
    }
    int Requests(const std::string& what) const {
        return static_cast<int>(Count(ReadAll(log), what));
    }
};

TEST_F(LauncherOneWindowE2E, ThePairIsOneWindowThatDragsMinimisesAndReturnsFromTheGame) {
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(WaitFor([&] { return Requests("GET /zem/wd/index.html?referer=") == 1; }, 30))
        << ReadAll(log);
    Corner page = WaitForPage(30);
    ASSERT_TRUE(Found(page)) << "the login page is not drawn; " << ReadAll(dir / "launcher.out");
    EXPECT_TRUE(WaitFor([&] { return bool(BackdropUnder(page)); }, 5))
        << BackdropUnder(page).message();
    if (HasX()) {
        // The display sees one window: the backdrop has none of its own.
        EXPECT_EQ(1u, Count(Output("xdotool search --onlyvisible --name '^Zemrath$'"), "\n"))
            << Output("xdotool search --onlyvisible --name '^Zemrath$'");
    }
    Screenshot("01-login");

    // A drag on the title art moves the whole pair with the pointer.
    const long x0 = page.x - skin::kPageLeft, y0 = page.y - skin::kPageTop;
    ASSERT_TRUE(Drag(x0 + 600, y0 + 40, 60, 10));
    Corner dragged;
    EXPECT_TRUE(WaitFor(
        [&] {
            dragged = FindPage();
            return dragged == Corner{page.x + 60, page.y + 10};
        },
        10))
        << "from " << page.x << "," << page.y << " to " << dragged.x << "," << dragged.y;
    page = WaitForPage(10);
    ASSERT_TRUE(Found(page));
    EXPECT_TRUE(WaitFor([&] { return bool(BackdropUnder(page)); }, 5))
        << BackdropUnder(page).message();
    Screenshot("02-dragged");

    {
        // Weston's X manager cannot minimise a window, and a Wayland session that names no
        // desktop (weston's, or these nested ones) may have nothing to bring a minimised
        // window back: the minimise button leaves the pair where it is, still answering the
        // mouse (the start button below works).
        ASSERT_TRUE(Click(page.x - skin::kPageLeft + skin::kMinimiseButtonX,
                          page.y - skin::kPageTop + skin::kMinimiseButtonY));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(WaitForPage(10) == page) << "the pair left after the minimise button";
        Screenshot("03-minimise-kept");
    }

    // The page's start button opens the game window; its return link brings the pair back,
    // one window again.
    const Corner start = FindButton();
    ASSERT_TRUE(Found(start)) << "no start button";
    ASSERT_TRUE(Click(page.x + 258, page.y + 279));
    ASSERT_TRUE(WaitFor([&] { return Requests("GET /zem/wd/start.html?") == 1; }, 20))
        << ReadAll(log);
    // The game page's return link, wherever weston put the game window (the pair is hidden).
    Corner back;
    const bool gameShown = WaitFor(
        [&] {
            back = FindButton();
            return Found(back) && !(back == start);
        },
        20);
    Screenshot("04-game");
    ASSERT_TRUE(gameShown) << "no game page";
    // It covers the output from its corner, as the display's maximised window.
    EXPECT_TRUE(DemoButtonShownAt(577, 253)) << "the game window is not at the corner";
    ASSERT_TRUE(Click(back.x + 30, back.y + 10));
    ASSERT_TRUE(WaitFor([&] { return Requests("GET /zem/wd/index.html?referer=") == 2; }, 20))
        << ReadAll(log);
    page = WaitForPage(20);
    ASSERT_TRUE(Found(page)) << "the login page is not drawn after the game";
    EXPECT_TRUE(WaitFor([&] { return bool(BackdropUnder(page)); }, 5))
        << BackdropUnder(page).message();
    if (HasX()) {
        EXPECT_EQ(1u, Count(Output("xdotool search --onlyvisible --name '^Zemrath$'"), "\n"));
    }
    Screenshot("05-back-from-game");

    // A click in the page, then on its QQ link: the QQ page opens, in a window of its own.
    ASSERT_TRUE(Click(page.x + 700, page.y + 450));
    ASSERT_TRUE(Click(page.x + kQQLinkX, page.y + kQQLinkY));
    EXPECT_TRUE(
        WaitFor([&] { return Requests("GET /qqconn/oauth/redirect_to_login.php") == 1; }, 15))
        << ReadAll(log);
    if (HasX()) {
        EXPECT_TRUE(WaitFor(
            [] {
                return Count(Output("xdotool search --onlyvisible --name '^Zemrath$'"), "\n") == 2;
            },
            15))
            << "no QQ window";
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Screenshot("06-qq");
    int status = 0;
    EXPECT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the launcher ended";
}

// On an output of scale 2 (weston without X, ZEM_WESTON_SCALE=2) the one window shows the
// device pictures: the backdrop's frame and title art round the top-left corner, drawn
// under the login window's holes, is the 2x art pixel for pixel wherever that art is opaque,
// and no pixel of the pair shows the key colour (the logical pictures enlarged, with the
// holes cut per logical pixel, left both soft art and a key-coloured rim).
TEST_F(LauncherOneWindowE2E, DeviceScaleTwoShowsTheSkinFromItsFineArt) {
    ASSERT_EQ(2, OutputScale()) << "runs on an output of scale 2";
    launcher = Spawn({ZEM_LAUNCHER_BINARY}, Env(), dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    const Corner page = WaitForPage(30);
    ASSERT_TRUE(Found(page)) << "the login page is not drawn; " << ReadAll(dir / "launcher.out");
    const long x0 = page.x - 2 * skin::kPageLeft, y0 = page.y - 2 * skin::kPageTop;
    const int width = 2 * skin::kPairWidth, height = 2 * skin::kPairHeight;
    Screenshot("scale2-login");
    const CPicture screen = Grab();
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x0 + width <= screen.width && y0 + height <= screen.height)
        << "the pair is not all on the screen at " << x0 << "," << y0;

    const int artWidth = 300, artHeight = 200;
    const std::string art = Output("convert '" ZEM_SOURCE_DIR "/res/art/2x/backdrop.png' -crop " +
                                   std::to_string(artWidth) + "x" + std::to_string(artHeight) +
                                   "+0+0 +repage -depth 8 rgba:-");
    ASSERT_EQ(static_cast<size_t>(artWidth) * artHeight * 4, art.size());
    int differ = 0, compared = 0;
    for (int y = 0; y < artHeight; ++y)
        for (int x = 0; x < artWidth; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(art.data()) +
                            (static_cast<size_t>(y) * artWidth + x) * 4;
            if (p[3] != 0xFF) continue;
            ++compared;
            differ += screen.At(static_cast<int>(x0 + x), static_cast<int>(y0 + y)) !=
                      (static_cast<unsigned>(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(compared, artWidth * artHeight / 2);
    EXPECT_EQ(0, differ) << "of " << compared << " backdrop pixels";

    long keyColoured = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            keyColoured +=
                screen.At(static_cast<int>(x0 + x), static_cast<int>(y0 + y)) == 0xFF80FF;
    EXPECT_EQ(0, keyColoured);
}

}  // namespace
