// A drag of a window pair as a 125 Hz mouse makes it, watched on the X server: the pointer
// goes down on the leader, its move loop is waited for, then the pointer moves 1 px every
// 8 ms while a watcher on a connection of its own reads both windows' screen places and
// keeps the largest distance between the two moves it ever saw (both read between two equal
// reads of the leader, so one picture of the pair). Header-only: the suites that use it link
// Xlib through the subset already.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

struct CPairDrag {
    int apartPx = -1;  // the largest distance seen; -1 when the display could not be read
    int leaderX = 0, followerX = 0;  // the X server's places once the button is up and all is done
    int status = -1;                 // the motion script's exit status
};

// leader/follower: X window ids; (x, y): the press, from the leader's top-left corner; waitForLoop
// dispatches the test's messages until the leader's move loop runs (false when it never does);
// pumpUntilDone dispatches until the flag is set; settle until the last moves have landed.
inline CPairDrag DragPair(unsigned long leader, unsigned long follower, int x, int y, int steps,
                          const std::function<bool()>& waitForLoop,
                          const std::function<void(const std::atomic<bool>&)>& pumpUntilDone,
                          const std::function<void()>& settle) {
    CPairDrag r;
    auto place = [](Display* d, unsigned long w, int* y = nullptr) {
        int px = 0, py = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &px, &py, &child);
        if (y != nullptr) *y = py;
        return px;
    };
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return r;
    int top = 0;
    const int leader0 = place(d, leader, &top), follower0 = place(d, follower);
    x += leader0;
    y += top;
    std::string press =
        "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1";
    if (std::system(press.c_str()) != 0 || !waitForLoop()) {
        std::system("xdotool mouseup 1");
        XCloseDisplay(d);
        return r;
    }
    std::atomic<bool> done{false}, watching{true};
    int apart = 0;
    std::thread watcher([&] {
        Display* o = XOpenDisplay(nullptr);
        while (watching) {
            int a = place(o, leader), b = place(o, follower);
            if (place(o, leader) == a)
                apart = std::max(apart, std::abs((a - leader0) - (b - follower0)));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        XCloseDisplay(o);
    });
    std::string script = "xdotool";
    for (int i = 1; i <= steps; ++i)
        script += " mousemove " + std::to_string(x + i) + " " + std::to_string(y) + " sleep 0.008";
    script += " mouseup 1";
    std::thread pointer([&] {
        r.status = std::system(script.c_str());
        done = true;
    });
    pumpUntilDone(done);
    pointer.join();
    settle();
    watching = false;
    watcher.join();
    r.apartPx = apart;
    r.leaderX = place(d, leader) - leader0;
    r.followerX = place(d, follower) - follower0;
    XCloseDisplay(d);
    return r;
}
