// A drag at a 125 Hz mouse's rate, driven through XTest: the pointer goes down on a window and
// moves 2 px every 8 ms. Two things are dragged the same way, alternately, in rounds:
//   - the launcher's login pair: the launcher itself is started (against the demo platform),
//     and the pointer goes down on its skin, where the backdrop (the frame) takes the press and
//     the login window (the page and its buttons) follows it;
//   - a bare GTK window of the same size that moves itself on each motion event.
// An observer on a connection of its own records every place the X server reports for each
// window. Per step: whether each window stood at the step's place at all (reached), the time
// from the fake motion until it did (or went past it), steps later than one motion interval;
// and how far apart the two windows of the pair ever were. The report prints medians, counts
// and the ratio to the bare window. Rounds alternate the direction, starting to the right
// from where the launcher centres its pair, so the screen must leave steps x 2 px on each side
// of the centred window (run.sh starts such a display, with and without a window manager).
//   bench_drag LAUNCHER DEMO-PLATFORM PORT [rounds=5] [steps=500]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/screen_bench.h"

namespace {

using namespace zembench;
namespace fs = std::filesystem;

constexpr int kWidth = 1266, kHeight = 814, kStepPx = 2, kStepMs = 8;
// On the login window's skin, away from the page, its buttons and the link strip.
constexpr int kPressX = 40, kPressY = 400;

struct Track {
    std::vector<double> stepMs;  // per step; a step never reached counts the time until the end
    int reached = 0;             // steps at whose exact place the window stood
    int late = 0;                // steps not reached within one motion interval
    int endError = 0;            // final x against where the pointer took it
};

struct Result {
    Track frame, follower;
    int apartPx = 0;  // the largest distance between the pair's two windows seen
};

int XOf(Display* d, Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return x;
}

long PidOf(Display* d, Window w) {
    static Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The viewable windows of the given size (and process, when pid > 0), bottom first, looking
// inside window manager frames.
void Collect(Display* d, Window parent, long pid, std::vector<Window>& out) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width == kWidth && a.height == kHeight && (pid <= 0 || PidOf(d, children[i]) == pid))
            out.push_back(children[i]);
        else
            Collect(d, children[i], pid, out);
    }
    if (children != nullptr) XFree(children);
}

std::vector<Window> WaitForWindows(Display* d, long pid, std::size_t count, int timeoutMs) {
    auto start = Clock::now();
    std::vector<Window> found;
    while (Ms(Clock::now() - start) < timeoutMs) {
        found.clear();
        Collect(d, DefaultRootWindow(d), pid, found);
        if (found.size() >= count) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

struct Seen {
    Clock::time_point at;
    int x;
};

Track Score(const std::vector<Seen>& seen, const std::vector<Clock::time_point>& sent, int startX,
            int dir, Clock::time_point end) {
    Track t;
    const int steps = static_cast<int>(sent.size());
    std::vector<bool> stood(steps + 1, false);
    for (const Seen& s : seen) {
        int moved = (s.x - startX) * dir;
        if (moved > 0 && moved % kStepPx == 0 && moved / kStepPx <= steps)
            stood[moved / kStepPx] = true;
    }
    for (int i = 1; i <= steps; ++i) {
        t.reached += stood[i] ? 1 : 0;
        const int want = startX + dir * i * kStepPx;
        double took = -1;
        for (const Seen& s : seen) {
            if (s.at >= sent[i - 1] && (s.x - want) * dir >= 0) {
                took = Ms(s.at - sent[i - 1]);
                break;
            }
        }
        if (took < 0) took = Ms(end - sent[i - 1]);
        if (took > kStepMs) ++t.late;
        t.stepMs.push_back(took);
    }
    const int last = seen.empty() ? startX : seen.back().x;
    t.endError = (last - (startX + dir * steps * kStepPx)) * dir;
    return t;
}

// Presses on the frame at the press point and drags it by steps in direction dir, observing
// the frame and, when given, the follower; `finished` runs when it is over.
Result Drive(Window frame, Window follower, int steps, int dir,
             const std::function<void()>& finished) {
    Result r;
    Display* d = XOpenDisplay(nullptr);
    int y = 0;
    {
        Window child;
        int x0 = 0;
        XTranslateCoordinates(d, frame, DefaultRootWindow(d), 0, 0, &x0, &y, &child);
    }
    const int frameStart = XOf(d, frame), followerStart = follower != 0 ? XOf(d, follower) : 0;
    const int px = frameStart + kPressX, py = y + kPressY;
    std::vector<Seen> seenFrame, seenFollower;
    std::atomic<bool> watching{true};
    int apart = 0;
    std::thread observer([&] {
        // Each look sends its questions together and waits for the answers once: a look at
        // the pair costs one round trip, as a look at the bare window does, so neither kind's
        // places are seen later for taking more questions to see.
        xcb_connection_t* o = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(o)).data->root;
        int lastFrame = frameStart, lastFollower = followerStart;
        while (watching) {
            std::vector<Window> asked{frame};
            // Both read between two equal reads of the frame: one picture of the pair.
            if (follower != 0) asked.insert(asked.end(), {follower, frame});
            std::vector<xcb_translate_coordinates_cookie_t> cookies;
            for (Window w : asked)
                cookies.push_back(
                    xcb_translate_coordinates(o, static_cast<xcb_window_t>(w), root, 0, 0));
            std::vector<int> x(asked.size());
            bool all = true;
            for (std::size_t i = 0; i < cookies.size(); ++i) {
                xcb_translate_coordinates_reply_t* r =
                    xcb_translate_coordinates_reply(o, cookies[i], nullptr);
                all = all && r != nullptr;
                x[i] = r != nullptr ? r->dst_x : 0;
                std::free(r);
            }
            if (!all) break;  // a window went away
            const int a = x[0];
            if (follower != 0) {
                const int b = x[1];
                if (x[2] == a)
                    apart = std::max(apart, std::abs((a - frameStart) - (b - followerStart)));
                if (b != lastFollower) seenFollower.push_back({Clock::now(), b});
                lastFollower = b;
            }
            if (a != lastFrame) seenFrame.push_back({Clock::now(), a});
            lastFrame = a;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        xcb_disconnect(o);
    });
    XTestFakeMotionEvent(d, -1, px, py, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<Clock::time_point> sent;
    auto next = Clock::now();
    for (int i = 1; i <= steps; ++i) {
        sent.push_back(Clock::now());
        XTestFakeMotionEvent(d, -1, px + dir * i * kStepPx, py, 0);
        XFlush(d);
        next += std::chrono::milliseconds(kStepMs);
        std::this_thread::sleep_until(next);
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watching = false;
    observer.join();
    const auto end = Clock::now();
    XCloseDisplay(d);
    finished();
    r.frame = Score(seenFrame, sent, frameStart, dir, end);
    if (follower != 0) r.follower = Score(seenFollower, sent, followerStart, dir, end);
    r.apartPx = apart;
    return r;
}

// --- the bare GTK window ---
struct BareDrag {
    GtkWidget* window;
    bool down = false;
    double anchorX = 0, anchorY = 0;
    int startX = 0, startY = 0;
};

Result DragBareWindow(Display* d, int atX, int atY, int steps, int dir) {
    BareDrag b{gtk_window_new(GTK_WINDOW_TOPLEVEL)};
    gtk_window_set_decorated(GTK_WINDOW(b.window), FALSE);
    gtk_widget_set_size_request(b.window, kWidth, kHeight);
    gtk_window_move(GTK_WINDOW(b.window), atX, atY);
    gtk_widget_add_events(
        b.window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    g_signal_connect(b.window, "button-press-event",
                     G_CALLBACK(+[](GtkWidget* w, GdkEventButton* e, BareDrag* s) {
                         s->down = true;
                         s->anchorX = e->x_root;
                         s->anchorY = e->y_root;
                         gtk_window_get_position(GTK_WINDOW(w), &s->startX, &s->startY);
                         return TRUE;
                     }),
                     &b);
    g_signal_connect(b.window, "button-release-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton*, BareDrag* s) {
                         s->down = false;
                         return TRUE;
                     }),
                     &b);
    g_signal_connect(b.window, "motion-notify-event",
                     G_CALLBACK(+[](GtkWidget* w, GdkEventMotion* e, BareDrag* s) {
                         if (s->down)
                             gtk_window_move(GTK_WINDOW(w),
                                             s->startX + static_cast<int>(e->x_root - s->anchorX),
                                             s->startY + static_cast<int>(e->y_root - s->anchorY));
                         return TRUE;
                     }),
                     &b);
    // Above the launcher's pair, which stands at the same place: a window manager may
    // otherwise map a new window below the focused one.
    gtk_window_set_keep_above(GTK_WINDOW(b.window), TRUE);
    gtk_widget_show_all(b.window);
    gtk_window_present(GTK_WINDOW(b.window));
    Window xid = 0;
    for (int i = 0; i < 500 && xid == 0; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        GdkWindow* gw = gtk_widget_get_window(b.window);
        XWindowAttributes a;
        if (gw != nullptr && XGetWindowAttributes(d, GDK_WINDOW_XID(gw), &a) &&
            a.map_state == IsViewable) {
            int x = 0, y = 0;
            Window child;
            XTranslateCoordinates(d, GDK_WINDOW_XID(gw), DefaultRootWindow(d), 0, 0, &x, &y,
                                  &child);
            // A window manager may have placed it elsewhere: it is asked once more.
            if (x == atX && y == atY || i > 200)
                xid = GDK_WINDOW_XID(gw);
            else if (i % 50 == 0)
                gtk_window_move(GTK_WINDOW(b.window), atX, atY);
        }
        if (xid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Result r;
    std::thread driver([&] {
        r = Drive(xid, 0, steps, dir, [&] {
            g_main_context_invoke(
                nullptr,
                +[](gpointer l) {
                    g_main_loop_quit(static_cast<GMainLoop*>(l));
                    return FALSE;
                },
                loop);
        });
    });
    g_main_loop_run(loop);
    driver.join();
    g_main_loop_unref(loop);
    gtk_widget_destroy(b.window);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return r;
}

bool WindowManagerRuns(Display* d) {
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool runs = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success &&
                count == 1;
    if (data != nullptr) XFree(data);
    return runs;
}

void Line(const char* what, const Track& t, int steps) {
    std::printf("%s reached %d/%d, %d late, median %.2f ms, end %+d px", what, t.reached, steps,
                t.late, Median(t.stepMs), t.endError);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LAUNCHER DEMO-PLATFORM PORT [rounds] [steps]\n", argv[0]);
        return 2;
    }
    const std::string launcher = argv[1], demo = argv[2];
    const int port = std::atoi(argv[3]);
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    const int steps = argc > 5 ? std::max(2, std::atoi(argv[5])) : 500;
    // Windows come and go while the tree is read: an error about one that has just gone is no
    // fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XInitThreads();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Display* d = XOpenDisplay(nullptr);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    if (sw < kWidth + steps * kStepPx + 2 * kPressX) {
        std::fprintf(stderr, "the screen (%d px wide) is too narrow for a drag of %d steps\n", sw,
                     steps);
        return 2;
    }
    const fs::path root =
        fs::temp_directory_path() / ("zem-drag-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    pid_t demoPid = Spawn({demo, "--port", std::to_string(port)}, {});
    for (int i = 0; i < 100 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string dir = root.string();
    pid_t pid = Spawn(
        {launcher}, {"XDG_DATA_HOME=" + dir + "/xdg-data", "XDG_CONFIG_HOME=" + dir + "/xdg-config",
                     "XDG_CACHE_HOME=" + dir + "/xdg-cache"});
    // The pair: the backdrop below, the login window above it (bottom first).
    std::vector<Window> pair = WaitForWindows(d, pid, 2, 20000);
    if (demoPid < 0 || pid < 0 || pair.size() != 2) {
        std::fprintf(stderr, "the launcher's login pair did not appear\n");
        Stop(pid);
        Stop(demoPid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the page settles
    const Window frame = pair[0], follower = pair[1];
    // The launcher centres its pair: the first round's drag to the right must end with the
    // pair still on the screen. A window partly past the edge has less of itself to move, and
    // the bare window placed there stopped short of its last steps.
    if (XOf(d, frame) + kWidth + steps * kStepPx > sw) {
        std::fprintf(stderr,
                     "the screen (%d px wide) is too narrow for a drag of %d steps from x=%d\n", sw,
                     steps, XOf(d, frame));
        Stop(pid);
        Stop(demoPid);
        return 2;
    }

    std::printf("drag of %d steps of %d px every %d ms, %d rounds, order alternating, %s\n", steps,
                kStepPx, kStepMs, rounds,
                WindowManagerRuns(d) ? "under a window manager" : "no window manager");
    std::vector<double> ratios, frameMedians, bareMedians;
    int worstReached = steps, frameLate = 0, followerLate = 0, bareLate = 0, apart = 0,
        bareWorst = steps;
    for (int round = 0; round < rounds; ++round) {
        const int dir = round % 2 == 0 ? 1 : -1;
        Result ours, bare;
        auto dragOurs = [&] { ours = Drive(frame, follower, steps, dir, [] {}); };
        auto dragBare = [&] {
            Window child;
            int x = 0, y = 0;
            XTranslateCoordinates(d, frame, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            // Where the pair stands, so that both drags cover the same part of the screen.
            bare = DragBareWindow(d, x, y, steps, dir);
        };
        if (round % 2 == 0) {
            dragOurs();
            dragBare();
        } else {
            dragBare();
            dragOurs();
        }
        std::printf("  round %d (%s first, %s): ", round + 1, round % 2 == 0 ? "launcher" : "bare",
                    dir > 0 ? "right" : "left");
        Line("frame", ours.frame, steps);
        std::printf("; ");
        Line("follower", ours.follower, steps);
        std::printf("; apart at most %d px; ", ours.apartPx);
        Line("bare", bare.frame, steps);
        std::printf("\n");
        double mo = Median(ours.frame.stepMs), mf = Median(ours.follower.stepMs),
               mb = Median(bare.frame.stepMs);
        frameMedians.push_back(std::max(mo, mf));
        bareMedians.push_back(mb);
        ratios.push_back(mb > 0 ? std::max(mo, mf) / mb : 0);
        worstReached = std::min({worstReached, ours.frame.reached, ours.follower.reached});
        bareWorst = std::min(bareWorst, bare.frame.reached);
        frameLate += ours.frame.late;
        followerLate += ours.follower.late;
        bareLate += bare.frame.late;
        apart = std::max(apart, ours.apartPx);
    }
    const int total = rounds * steps;
    std::printf(
        "reached: fewest of %d steps in a drag, pair %d (both windows), bare %d (goal: all)\n",
        steps, worstReached, bareWorst);
    std::printf(
        "late steps: frame %d, follower %d, bare %d of %d; %.1f %% / %.1f %% (goal <= 1 %%)\n",
        frameLate, followerLate, bareLate, total, 100.0 * frameLate / total,
        100.0 * followerLate / total);
    std::printf(
        "step: median pair %.2f ms (slower window), bare %.2f ms; paired ratio median %.2f (goal "
        "<= 1.5)\n",
        Median(frameMedians), Median(bareMedians), Median(ratios));
    std::printf("pair apart: at most %d px = %.1f steps (goal <= 1 step)\n", apart,
                static_cast<double>(apart) / kStepPx);
    Stop(pid);
    Stop(demoPid);
    XCloseDisplay(d);
    fs::remove_all(root);
    (void)sh;
    return 0;
}
