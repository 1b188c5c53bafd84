// A player without a mouse, under a real window manager (openbox on a display of its own)
// against the demo platform: the login page has the keyboard as soon as the pair is shown, the
// account is typed, Tab reaches the start button and Enter opens the game window with its page
// focused; Tab reaches the page's return link and Enter brings the login window back with the
// keyboard; the page's QQ link opens the QQ window, which Escape closes; Tab goes on past the
// page's end to the window's own buttons (the focus mark shows on the one focused) and Enter on the
// close button asks the exit question, whose default answer (no) keeps the launcher; Alt+F4 then
// quits. No click at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_config.h"
#include "tests/common/skin_geometry.h"
#include "tests/e2e/common/desktop_windows.h"
#include "tests/e2e/common/e2e_process.h"
#include "tests/e2e/common/launcher_fixture.h"

namespace {

namespace fs = std::filesystem;

// The login window's close button, from the window's top left corner, and the skin's focus
// mark colour drawn on its frame's top-left pixel while it has the keyboard.
constexpr int kCloseLeft = 1115, kCloseTop = 57;
constexpr unsigned kFocusMark = 0xFFFF00;

// Keys only: a short pause after each lets the page and the launcher take it in order.
bool Key(const std::string& keys) {
    const bool ok =
        std::system(("xdotool key --delay 120 " + keys + " >/dev/null 2>&1").c_str()) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return ok;
}
bool Type(const std::string& text) {
    return std::system(("xdotool type --delay 60 '" + text + "' >/dev/null 2>&1").c_str()) == 0;
}

bool QuestionShown() {
    return !Lines(Output("xdotool search --onlyvisible --name '^提示$'")).empty();
}

class LauncherKeyboardE2E : public LauncherDesktopFixture {
protected:
    LauncherKeyboardE2E() : LauncherDesktopFixture("zem-launcher-keys-e2e") {}
    void SetUp() override {
        ASSERT_TRUE(WindowManagerRunning()) << "needs a window manager";
        LauncherDesktopFixture::SetUp();
    }
    // The login window once it is shown centred (it has no taskbar button), else empty.
    std::string ShownLogin() const {
        for (const std::string& xid : LauncherWindows()) {
            const Corner c = Origin(xid);
            if (Shown(xid) && Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") &&
                c.x == skin::Centred(1600, skin::kPairWidth) &&
                c.y == skin::Centred(900, skin::kPairHeight))
                return xid;
        }
        return {};
    }
};

TEST_F(LauncherKeyboardE2E, SignsInPlaysReturnsAndQuitsWithTheKeyboardOnly) {
    ASSERT_TRUE(StartLauncher());
    std::string login;
    ASSERT_TRUE(WaitFor(
        [&] {
            login = ShownLogin();
            return !login.empty();
        },
        30))
        << ReadAll(log);
    Corner at = Origin(login);
    ASSERT_TRUE(WaitFor(
        [&] { return DemoLoginPageShown(at.x + skin::kPageLeft, at.y + skin::kPageTop); }, 20))
        << "the login page is not drawn";
    // Nobody clicked: the launcher itself gave the login window the keyboard.
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10))
        << "active: " << Output("xdotool getactivewindow") << " login " << login;
    // At rest no focus mark is drawn on the window's buttons.
    unsigned rgb = 0;
    ASSERT_TRUE(ScreenColour(at.x + kCloseLeft, at.y + kCloseTop, rgb));
    EXPECT_NE(rgb, kFocusMark);

    // The account field, the server, the start button.
    ASSERT_TRUE(Key("Tab ctrl+a"));
    ASSERT_TRUE(Type("keyplayer"));
    ASSERT_TRUE(Key("Tab Tab Return"));
    ASSERT_TRUE(WaitFor([&] { return Has(ReadAll(log), "wd_username=keyplayer"); }, 15))
        << ReadAll(log);
    std::string game;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& xid : LauncherWindows())
                if (xid != login && Shown(xid) &&
                    !Has(WmState(xid), "_NET_WM_STATE_SKIP_TASKBAR") && Origin(xid).x == 0)
                    game = xid;
            return !game.empty() && !Shown(login);
        },
        20))
        << ReadAll(log);
    ASSERT_TRUE(WaitFor([&] { return Active(game); }, 10)) << "the game window has no keyboard";
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the game page loads and paints

    // The game page's first focusable element is its return link.
    ASSERT_TRUE(Key("Tab Return"));
    ASSERT_TRUE(WaitFor([&] { return Shown(login) && !Shown(game); }, 20)) << ReadAll(log);
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10)) << "the login window has no keyboard";
    ASSERT_TRUE(
        WaitFor([&] { return Count(ReadAll(log), "GET /zem/wd/index.html?referer=") == 2; }, 20));
    ASSERT_TRUE(WaitFor(
        [&] { return DemoLoginPageShown(at.x + skin::kPageLeft, at.y + skin::kPageTop); }, 20));

    // The page's QQ link (after the account, the server and the start button) opens the QQ
    // window with the keyboard; Escape closes it and the login window has the keys again.
    ASSERT_TRUE(Key("Tab Tab Tab Tab Return"));
    std::string qq;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& xid : LauncherWindows())
                if (xid != login && Shown(xid) &&
                    Has(Output("xdotool getwindowgeometry " + xid), "800x500"))
                    qq = xid;
            return !qq.empty();
        },
        15))
        << "no QQ window";
    ASSERT_TRUE(WaitFor([&] { return Active(qq); }, 10)) << "the QQ window has no keyboard";
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !Shown(qq); }, 10)) << "Escape did not close the QQ window";
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10));

    // On through the page and to the window's buttons in visual order: the four links,
    // minimise, close. The mark shows where the keyboard is.
    bool marked = false;
    for (int tab = 0; tab < 12 && !marked; ++tab) {
        ASSERT_TRUE(Key("Tab"));
        marked = ScreenColour(at.x + kCloseLeft, at.y + kCloseTop, rgb) && rgb == kFocusMark;
    }
    ASSERT_TRUE(marked) << "Tab never reached the close button";
    // Enter on close asks the exit question; Enter takes its default answer, no.
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor(QuestionShown, 10)) << "no exit question";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([] { return !QuestionShown(); }, 10));
    int status = 0;
    EXPECT_EQ(0, waitpid(launcher, &status, WNOHANG)) << "the default answer quit the launcher";

    // Alt+F4 on the login window, which has the keyboard again, quits as before.
    ASSERT_TRUE(WaitFor([&] { return Active(login); }, 10));
    ASSERT_TRUE(Key("alt+F4"));
    ASSERT_TRUE(WaitFor([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 10))
        << "it did not quit";
    launcher = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
