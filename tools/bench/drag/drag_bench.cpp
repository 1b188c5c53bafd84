// A drag at a 125 Hz mouse's rate, driven through XTest: the pointer goes down on a window and
// moves 2 px every 8 ms. Two windows are dragged the same way, alternately, in rounds:
//   - the launcher's kind of window through our subset on the GTK backend: 1266 x 814,
//     layered and colour-keyed, a child holding a toolkit widget where the page is, dragged by
//     its system move loop, with a per-pixel-alpha backdrop window following it on WM_MOVE;
//   - a bare GTK window of the same size that moves itself on each motion event.
// Per step: the time from the fake motion until the X server has the window at the place the
// pointer asks for; backward moves (a position left of the one before) and where the drag
// ended against the pointer. The report prints medians and the ratio to the bare window.
//   bench_drag [rounds=5] [steps=100]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/posix/zem_backend.h"
#include "platform/posix/zem_widget_host.h"
#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1266, kHeight = 814, kStartX = 40, kStartY = 40, kStepPx = 2, kStepMs = 8;
constexpr COLORREF kKey = RGB(255, 128, 255);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Result {
    std::vector<double> stepMs;  // per step; a step never reached counts as its whole budget missed
    int late = 0;                // steps not reached within one frame
    int backward = 0;
    int endError = 0;            // final window x against where the pointer took it
};

// The mapped top-level X window of the dragged size, and its screen x.
Window FindWindow(Display* d) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width == kWidth && a.height == kHeight)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

int XOf(Display* d, Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return x;
}

// Drives the drag on its own connection while an observer, on another, records each place
// the X server reports for the window; `finished` runs when it is over. A step's time is from
// its fake motion to the first report at (or past) the place it asks for.
Result Drive(int steps, const std::function<void()>& finished) {
    Result r;
    Display* d = XOpenDisplay(nullptr);
    Window w = 0;
    for (int i = 0; i < 200 && (w = FindWindow(d)) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int px = kStartX + 300, py = kStartY + 60;  // on the skin, away from the page area
    const int startX = XOf(d, w);
    struct Seen {
        Clock::time_point at;
        int x;
    };
    std::vector<Seen> seen;
    std::atomic<bool> watching{true};
    std::thread observer([&] {
        Display* o = XOpenDisplay(nullptr);
        int last = startX;
        while (watching) {
            int x = XOf(o, w);
            if (x != last) seen.push_back({Clock::now(), x});
            last = x;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        XCloseDisplay(o);
    });
    XTestFakeMotionEvent(d, -1, px, py, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<Clock::time_point> sent;
    auto next = Clock::now();
    for (int i = 1; i <= steps; ++i) {
        sent.push_back(Clock::now());
        XTestFakeMotionEvent(d, -1, px + i * kStepPx, py, 0);
        XFlush(d);
        next += std::chrono::milliseconds(kStepMs);
        std::this_thread::sleep_until(next);
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watching = false;
    observer.join();
    XCloseDisplay(d);
    finished();

    int last = startX;
    for (const Seen& s : seen) {
        if (s.x < last) ++r.backward;
        last = s.x;
    }
    for (int i = 1; i <= steps; ++i) {
        const int want = startX + i * kStepPx;
        double took = -1;
        for (const Seen& s : seen) {
            if (s.at >= sent[i - 1] && s.x >= want) {
                took = Ms(s.at - sent[i - 1]);
                break;
            }
        }
        if (took < 0) took = Ms(Clock::now() - sent[i - 1]);  // never got there
        if (took > kStepMs) ++r.late;
        r.stepMs.push_back(took);
    }
    r.endError = last - (startX + steps * kStepPx);
    return r;
}

// --- the launcher's kind of window, through the subset ---
HWND g_backdrop = nullptr;

LRESULT CALLBACK SkinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        SendMessageW(hwnd, WM_SYSCOMMAND, 0xF011, 0);
        return 0;
    case WM_MOVE:
        if (g_backdrop != nullptr && hwnd != g_backdrop)
            SetWindowPos(g_backdrop, nullptr, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all{0, 0, kWidth, kHeight}, inner{30, 30, kWidth - 30, kHeight - 30};
        HBRUSH key = CreateSolidBrush(kKey), skin = CreateSolidBrush(RGB(40, 60, 90));
        FillRect(dc, &all, key);
        FillRect(dc, &inner, skin);
        DeleteObject(key);
        DeleteObject(skin);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void MakeBackdrop() {
    g_backdrop = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"ZemDragBench", L"backdrop", WS_POPUP, kStartX, kStartY,
                                 kWidth + 20, kHeight + 20, nullptr, nullptr, nullptr, nullptr);
    HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth + 20, -(kHeight + 20), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int i = 0; i < (kWidth + 20) * (kHeight + 20); ++i) p[i] = 0x60202020u;
    HGDIOBJ old = SelectObject(mem, dib);
    POINT at{kStartX, kStartY}, from{0, 0};
    SIZE size{kWidth + 20, kHeight + 20};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(g_backdrop, screen, &at, &size, mem, &from, 0, &blend, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    ShowWindow(g_backdrop, SW_SHOWNOACTIVATE);
}

Result DragSubsetWindow(int steps) {
    MakeBackdrop();
    HWND h = CreateWindowExW(WS_EX_LAYERED, L"ZemDragBench", L"login", WS_POPUP, kStartX, kStartY, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
    SetLayeredWindowAttributes(h, kKey, 0, LWA_COLORKEY);
    HWND page = CreateWindowExW(0, L"ZemDragBench", L"page", WS_CHILD | WS_VISIBLE, 147, 147, 975, 579, h, nullptr, nullptr,
                                nullptr);
    ZemAttachWidget(page, gtk_drawing_area_new());
    ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
    std::atomic<bool> done{false};
    Result r;
    std::thread driver([&] { r = Drive(steps, [&] { PostMessageW(h, WM_NULL, 0, 0), done = true; }); });
    MSG msg;
    while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    driver.join();
    DestroyWindow(h);
    DestroyWindow(g_backdrop);
    g_backdrop = nullptr;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return r;
}

// --- the bare GTK window ---
struct BareDrag {
    GtkWidget* window;
    bool down = false;
    double anchorX = 0, anchorY = 0;
    int startX = 0, startY = 0;
};

Result DragBareWindow(int steps) {
    BareDrag b{gtk_window_new(GTK_WINDOW_TOPLEVEL)};
    gtk_window_set_decorated(GTK_WINDOW(b.window), FALSE);
    gtk_widget_set_size_request(b.window, kWidth, kHeight);
    gtk_window_move(GTK_WINDOW(b.window), kStartX, kStartY);
    gtk_widget_add_events(b.window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    g_signal_connect(b.window, "button-press-event", G_CALLBACK(+[](GtkWidget* w, GdkEventButton* e, BareDrag* s) {
                         s->down = true;
                         s->anchorX = e->x_root;
                         s->anchorY = e->y_root;
                         gtk_window_get_position(GTK_WINDOW(w), &s->startX, &s->startY);
                         return TRUE;
                     }), &b);
    g_signal_connect(b.window, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton*, BareDrag* s) {
                         s->down = false;
                         return TRUE;
                     }), &b);
    g_signal_connect(b.window, "motion-notify-event", G_CALLBACK(+[](GtkWidget* w, GdkEventMotion* e, BareDrag* s) {
                         if (s->down)
                             gtk_window_move(GTK_WINDOW(w), s->startX + static_cast<int>(e->x_root - s->anchorX),
                                             s->startY + static_cast<int>(e->y_root - s->anchorY));
                         return TRUE;
                     }), &b);
    gtk_widget_show_all(b.window);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Result r;
    std::thread driver([&] {
        r = Drive(steps, [&] {
            g_main_context_invoke(nullptr, +[](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return FALSE; }, loop);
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

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int steps = argc > 2 ? std::max(2, std::atoi(argv[2])) : 100;
    XInitThreads();
    if (!ZemSelectBackend(ZEM_BACKEND_GTK)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SkinProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ZemDragBench";
    RegisterClassExW(&wc);

    std::vector<double> ours, bare, ratios;
    int oursLate = 0, bareLate = 0, oursBack = 0, bareBack = 0, oursEnd = 0, bareEnd = 0;
    std::printf("drag of %d steps of %d px every %d ms, %d rounds, order alternating\n", steps, kStepPx, kStepMs, rounds);
    for (int round = 0; round < rounds; ++round) {
        Result a, b;
        if (round % 2 == 0) {
            a = DragSubsetWindow(steps);
            b = DragBareWindow(steps);
        } else {
            b = DragBareWindow(steps);
            a = DragSubsetWindow(steps);
        }
        double ma = Median(a.stepMs), mb = Median(b.stepMs);
        std::printf("  round %d: ours %.2f ms/step (%d late, %d backward, end %+d px), bare %.2f ms/step (%d late, %d "
                    "backward, end %+d px)\n",
                    round + 1, ma, a.late, a.backward, a.endError, mb, b.late, b.backward, b.endError);
        ours.push_back(ma);
        bare.push_back(mb);
        ratios.push_back(mb > 0 ? ma / mb : 0);
        oursLate += a.late;
        bareLate += b.late;
        oursBack += a.backward;
        bareBack += b.backward;
        oursEnd = std::max(oursEnd, std::abs(a.endError));
        bareEnd = std::max(bareEnd, std::abs(b.endError));
    }
    std::printf("step: median ours %.2f ms, bare %.2f ms; paired ratio median %.2f (goal: every step within %d ms)\n",
                Median(ours), Median(bare), Median(ratios), kStepMs);
    std::printf("steps later than one frame: ours %d, bare %d of %d; backward moves: ours %d, bare %d (goal 0); "
                "largest end error: ours %d px, bare %d px\n",
                oursLate, bareLate, rounds * steps, oursBack, bareBack, oursEnd, bareEnd);
    return 0;
}
