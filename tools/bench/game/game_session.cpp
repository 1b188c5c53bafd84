/*
 * Brings up a game page under X for a benchmark and hands back its process once a window of the
 * expected size is viewable. Both start functions spawn a program with its XDG folders under the
 * given directory, then poll the window tree until a size matches or 20 seconds run out. On a
 * timeout the process is stopped and -1 returned; on success stopping it is left to the caller.
 */
#include "game_session.h"

#include <X11/extensions/XTest.h>

#include <filesystem>
#include <thread>

namespace zembench {

namespace {

constexpr int kLoginWidth = 1266, kLoginHeight = 814, kViewX = 147, kViewY = 147;
constexpr int kStartButtonX = 258, kStartButtonY = 279;  // on the demo login page
constexpr int kStripHeight = 27;                         // the game window's title strip

// Only a call on the root window recurses, so the search covers the root's children and their
// children, no deeper. A window that vanishes after XQueryTree fails XGetWindowAttributes and is
// skipped, provided the caller has set an X error handler that returns: Xlib's default one exits.
bool WindowOfSize(Display* d, Window parent, int width, int height) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        found = (a.width >= width && a.height >= height) ||
                (parent == DefaultRootWindow(d) && WindowOfSize(d, children[i], width, height));
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

std::string GameUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) +
           "/zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1";
}

std::vector<std::string> DataEnv(const std::string& dir) {
    return {"XDG_DATA_HOME=" + dir + "/xdg-data", "XDG_CONFIG_HOME=" + dir + "/xdg-config",
            "XDG_CACHE_HOME=" + dir + "/xdg-cache"};
}

bool WaitForWindow(Display* d, int width, int height, int timeoutMs) {
    auto start = Clock::now();
    while (Ms(Clock::now() - start) < timeoutMs) {
        if (WindowOfSize(d, DefaultRootWindow(d), width, height)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

pid_t StartAndPlay(Display* d, const std::string& launcher, const std::string& dir) {
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    pid_t pid = Spawn({launcher}, DataEnv(dir));
    if (pid < 0) return -1;
    if (WaitForWindow(d, kLoginWidth, kLoginHeight, 20000)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the login page is drawn
        // Takes the login window to be centred on the screen. At 1920 by 1080, x is 327 + 147 +
        // 258 = 732 and y is 133 + 147 + 279 = 559.
        const int x = (sw - kLoginWidth) / 2 + kViewX + kStartButtonX,
                  y = (sh - kLoginHeight) / 2 + kViewY + kStartButtonY;
        XTestFakeMotionEvent(d, -1, x, y, 0);
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XFlush(d);
        // The game window covers the screen's width.
        if (WaitForWindow(d, sw, sh / 2, 20000)) return pid;
    }
    Stop(pid);
    return -1;
}

pid_t StartBareGame(Display* d, const std::string& bare, const std::string& url,
                    const std::string& dir, const std::vector<std::string>& extra) {
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    std::filesystem::create_directories(dir);
    // The rectangle leaves out the title strip: a 1920 by 1080 screen gives position 0, 27 and
    // size 1920 by 1053.
    std::vector<std::string> args = {bare,
                                     url,
                                     "0",
                                     std::to_string(kStripHeight),
                                     std::to_string(sw),
                                     std::to_string(sh - kStripHeight),
                                     dir};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_t pid = Spawn(args, DataEnv(dir));
    if (pid < 0) return -1;
    if (WaitForWindow(d, sw, sh / 2, 20000)) return pid;
    Stop(pid);
    return -1;
}

}  // namespace zembench
