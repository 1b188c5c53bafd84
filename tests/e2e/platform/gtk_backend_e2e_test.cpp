// Two windows on a real X display, the upper one colour-keyed: clicks on its key-coloured
// pixels reach the lower window, clicks elsewhere the upper one, and the screen shows exactly
// what the headless composition of the same scene shows.
#include <cairo.h>
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/headless/composer.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_shape.h"
#include "platform/posix/zem_widget_host.h"
// Xlib last: its macros (None, Status) would clash with the subset's names.
#include "tests/common/layered_picture.h"
#include "tests/e2e/common/pair_drag.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

struct Logged {
    HWND hwnd;
    UINT msg;
    LPARAM lParam;
};
std::vector<Logged> g_log;     // button presses
std::vector<Logged> g_others;  // hover reports
HWND g_upper = nullptr;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) g_log.push_back({hwnd, msg, lParam});
    if (msg == WM_MOUSEHOVER) g_others.push_back({hwnd, msg, lParam});
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255)), green = CreateSolidBrush(RGB(0, 200, 0)),
               key = CreateSolidBrush(RGB(255, 128, 255));
        if (hwnd == g_upper) {
            RECT left{0, 0, client.right / 2, client.bottom},
                right{client.right / 2, 0, client.right, client.bottom};
            FillRect(dc, &left, key);
            FillRect(dc, &right, green);
        } else {
            FillRect(dc, &client, blue);
        }
        DeleteObject(blue);
        DeleteObject(green);
        DeleteObject(key);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Pump(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Pixels of the screen that differ from the headless composition of the same windows, over
// the given screen rectangle.
int ScreenMismatches(const RECT& area) {
    std::string shot = testing::TempDir() + "zem_gtk_e2e_" + std::to_string(getpid()) + ".png";
    if (std::system(("import -window root " + shot).c_str()) != 0) return -1;
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) return -1;
    CSurface composed;
    ZemComposeScreen(composed);
    const unsigned char* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    int mismatches = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = area.left; x < area.right; ++x) {
            if ((row[x] & 0xFFFFFF) != (composed.At(x, y) & 0xFFFFFF)) ++mismatches;
        }
    }
    cairo_surface_destroy(png);
    return mismatches;
}

void ClickAt(int x, int y) {
    std::string cmd =
        "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Pump(300);
}

TEST(GtkBackend, ColourKeyHolesPassClicksAndTheScreenMatchesTheComposition) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    ASSERT_EQ(ZemCurrentBackend(), ZEM_BACKEND_GTK);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ZemE2e";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND lower = CreateWindowExW(0, L"ZemE2e", L"lower", WS_POPUP, 100, 100, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    g_upper = CreateWindowExW(WS_EX_LAYERED, L"ZemE2e", L"upper", WS_POPUP, 150, 120, 200, 150,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(g_upper, RGB(255, 128, 255), 0, LWA_COLORKEY));
    ShowWindow(lower, SW_SHOWNORMAL);
    ShowWindow(g_upper, SW_SHOWNORMAL);
    UpdateWindow(lower);
    UpdateWindow(g_upper);
    Pump(800);

    // The screen against the composition, over the lower window's whole rectangle (the upper
    // window and its hole lie inside it). The scene has no text, so every pixel must agree.
    EXPECT_EQ(ScreenMismatches(RECT{100, 100, 400, 300}), 0);
    CSurface composed;
    ZemComposeScreen(composed);
    EXPECT_EQ(composed.At(200, 200) & 0xFFFFFF, 0x0000FFu);  // the hole shows the blue window
    EXPECT_EQ(composed.At(300, 200) & 0xFFFFFF, 0x00C800u);

    ClickAt(300, 200);  // green: the upper window
    ClickAt(200, 200);  // key colour: through to the lower window
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].hwnd, g_upper);
    EXPECT_EQ(GET_X_LPARAM(g_log[0].lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(g_log[0].lParam), 80);
    EXPECT_EQ(g_log[1].hwnd, lower);
    EXPECT_EQ(GET_X_LPARAM(g_log[1].lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(g_log[1].lParam), 100);

    // Moved, the upper window keeps its holes exactly where its key-coloured pixels are, and
    // no move costs a scan of its pixels.
    const long scanned = CWindowShape::AllRowsScanned();
    for (int x = 151; x <= 170; ++x)
        SetWindowPos(g_upper, nullptr, x, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(500);
    EXPECT_EQ(CWindowShape::AllRowsScanned(), scanned);
    EXPECT_EQ(ScreenMismatches(RECT{100, 100, 400, 300}), 0);
    DestroyWindow(g_upper);
    DestroyWindow(lower);
    Pump(100);
}

// A window dragged by its system move loop, the pointer moving 1 px every 8 ms as a 125 Hz
// mouse does: each position follows the pointer, none goes back, and the drag ends exactly
// where the pointer has taken the window.
std::vector<POINT> g_moves;

LRESULT CALLBACK DragProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) {
        SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
        return 0;
    }
    if (msg == WM_MOVE) g_moves.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return Proc(hwnd, msg, wParam, lParam);
}

TEST(GtkBackend, ADragFollowsThePointerWithoutGoingBackAndEndsAtIt) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DragProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ZemE2eDrag";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND win = CreateWindowExW(WS_EX_LAYERED, L"ZemE2eDrag", L"drag", WS_POPUP, 300, 300, 400, 250,
                               nullptr, nullptr, nullptr, nullptr);
    g_upper = win;  // painted half key colour, half green
    ASSERT_TRUE(SetLayeredWindowAttributes(win, RGB(255, 128, 255), 0, LWA_COLORKEY));
    ShowWindow(win, SW_SHOWNORMAL);
    UpdateWindow(win);
    Pump(500);
    g_moves.clear();

    const int steps = 100;
    std::string script = "xdotool mousemove 600 400 mousedown 1";
    for (int i = 1; i <= steps; ++i)
        script += " sleep 0.008 mousemove " + std::to_string(600 + i) + " 400";
    script += " mouseup 1";
    std::atomic<bool> done{false};
    int status = -1;
    std::thread pointer([&] {
        status = std::system(script.c_str());
        done = true;
    });
    MSG msg;
    while (!done) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pointer.join();
    Pump(400);
    ASSERT_EQ(status, 0);

    ASSERT_FALSE(g_moves.empty());
    int backward = 0;
    for (std::size_t i = 1; i < g_moves.size(); ++i)
        backward += g_moves[i].x < g_moves[i - 1].x ? 1 : 0;
    EXPECT_EQ(backward, 0);
    RECT r;
    GetWindowRect(win, &r);
    EXPECT_EQ(r.left, 300 + steps);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(g_moves.back().x, 300 + steps);
    DestroyWindow(win);
    g_upper = nullptr;
    Pump(100);
}

// The launcher's pair: a frame dragged by its move loop and a follower glued to it on each
// WM_MOVE. At a 125 Hz mouse's rate the frame takes every place the pointer gives it, in
// order (none skipped, as they are when moves wait for the toolkit's frame-paced motion), and
// on the X server the two are never more than one step apart and end together.
HWND g_frame = nullptr, g_glued = nullptr;
std::vector<int> g_frameMoves;
bool g_inLoop = false;

LRESULT CALLBACK PairProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == g_frame) {
        if (msg == WM_LBUTTONDOWN) {
            SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
            return 0;
        }
        if (msg == WM_ENTERSIZEMOVE) g_inLoop = true;
        if (msg == WM_MOVE) {
            g_frameMoves.push_back(GET_X_LPARAM(lParam));
            if (g_glued != nullptr)
                SetWindowPos(g_glued, nullptr, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, 0,
                             SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    return Proc(hwnd, msg, wParam, lParam);
}

unsigned long XidOf(const std::string& title) {
    std::string out;
    if (FILE* p = popen(("xdotool search --name '^" + title + "$' 2>/dev/null").c_str(), "r")) {
        char line[64];
        if (fgets(line, sizeof line, p) != nullptr) out = line;
        pclose(p);
    }
    return out.empty() ? 0 : std::stoul(out);
}

TEST(GtkBackend, AFollowerMovesWithItsFrameOnEveryMotionOfADrag) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PairProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ZemE2ePair";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    g_frame = CreateWindowExW(0, L"ZemE2ePair", L"zem-pair-frame", WS_POPUP, 200, 450, 400, 250,
                              nullptr, nullptr, nullptr, nullptr);
    g_glued = CreateWindowExW(WS_EX_TOOLWINDOW, L"ZemE2ePair", L"zem-pair-follower", WS_POPUP, 200,
                              450, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(g_frame, SW_SHOWNORMAL);
    ShowWindow(g_glued, SW_SHOWNOACTIVATE);
    unsigned long frame = 0, follower = 0;
    auto found = [&] {
        frame = XidOf("zem-pair-frame");
        follower = XidOf("zem-pair-follower");
        return frame != 0 && follower != 0;
    };
    auto pumpUntil = [](const std::function<bool()>& condition) {
        MSG msg;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    };
    ASSERT_TRUE(pumpUntil(found));
    g_frameMoves.clear();
    g_inLoop = false;

    const int steps = 100;
    RECT start;
    GetWindowRect(g_frame, &start);
    CPairDrag drag = DragPair(
        frame, follower, 300, 150, steps, [&] { return pumpUntil([] { return g_inLoop; }); },
        [&](const std::atomic<bool>& done) { pumpUntil([&] { return done.load(); }); },
        [&] {
            pumpUntil([&] {
                RECT f, g;
                GetWindowRect(g_frame, &f);
                GetWindowRect(g_glued, &g);
                return f.left == start.left + steps && g.left == f.left;
            });
        });
    ASSERT_EQ(drag.status, 0);

    std::vector<int> expected;
    for (int i = 1; i <= steps; ++i) expected.push_back(start.left + i);
    EXPECT_EQ(g_frameMoves, expected);
    EXPECT_GE(drag.apartPx, 0);
    EXPECT_LE(drag.apartPx, 1);
    EXPECT_EQ(drag.leaderX, steps);
    EXPECT_EQ(drag.followerX, steps);
    DestroyWindow(g_glued);
    DestroyWindow(g_frame);
    g_frame = g_glued = nullptr;
    Pump(100);
}

// Waiting for the next message with a deadline (a hover timer) leaves GLib's sources
// consistent: the wait's timeout is removed once, by whoever ends it. GLib reports a second
// removal as a critical warning.
TEST(GtkBackend, WaitingWithADeadlineRemovesItsTimeoutOnce) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    static int criticals = 0;
    guint handler = g_log_set_handler(
        "GLib", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++criticals; }, nullptr);
    HWND w = CreateWindowExW(0, L"ZemE2e", L"hover", WS_POPUP, 100, 100, 200, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    ASSERT_EQ(std::system("xdotool mousemove 150 150"), 0);
    Pump(300);
    g_others.clear();
    for (int round = 0; round < 3; ++round) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER, w, 50};
        ASSERT_TRUE(TrackMouseEvent(&track));
        MSG msg;
        // GetMessageW blocks in the display's wait until the hover deadline passes.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageW(&msg);
            if (msg.message == WM_MOUSEHOVER) break;
        }
    }
    int hovers = 0;
    for (const Logged& l : g_others) hovers += l.hwnd == w;
    EXPECT_EQ(hovers, 3);
    EXPECT_EQ(criticals, 0);
    g_log_remove_handler("GLib", handler);
    DestroyWindow(w);
    Pump(100);
}

// A click in a widget hosted in a child window (a web view, which handles the click itself)
// activates the widget's top-level window, as a click in a child window does on Windows.
TEST(GtkBackend, AClickInAHostedWidgetActivatesItsWindow) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    HWND host = CreateWindowExW(0, L"ZemE2e", L"host", WS_POPUP, 100, 100, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"ZemE2e", L"", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, host,
                                 nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, L"ZemE2e", L"other", WS_POPUP, 500, 100, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), TRUE);
    ASSERT_TRUE(ZemAttachWidget(child, box));
    // The widget handles its clicks in its own (class) handler, as a web view does.
    g_signal_connect_after(box, "button-press-event",
                           G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer) { return TRUE; }),
                           nullptr);
    ShowWindow(host, SW_SHOWNORMAL);
    ShowWindow(other, SW_SHOWNORMAL);
    Pump(500);
    ASSERT_EQ(GetForegroundWindow(), other);
    g_log.clear();
    ClickAt(200, 200);
    EXPECT_EQ(GetForegroundWindow(), host);
    EXPECT_TRUE(g_log.empty());  // the widget took the click
    DestroyWindow(other);
    DestroyWindow(host);
    Pump(100);
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
    return out;
}

// Dispatches messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Pump(50);
    }
    return condition();
}

// Without a window manager (the build's bare display) a minimised window is hidden where it
// stands instead of moved to (-32000, -32000), which at a device scale of 2 wraps round X's
// 16-bit coordinates into sight; restoring shows it where it was. The monitors are the
// display's.
TEST(GtkBackend, WithoutAManagerAMinimisedWindowIsHiddenAndComesBackWhereItWas) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    ASSERT_EQ(std::string::npos, Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id"))
        << "needs a bare display";
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
    const std::string size = std::to_string(info.rcMonitor.right - info.rcMonitor.left) + "x" +
                             std::to_string(info.rcMonitor.bottom - info.rcMonitor.top);
    EXPECT_NE(std::string::npos, Output("xdpyinfo | grep dimensions").find(" " + size + " "))
        << size;
    EXPECT_EQ(static_cast<DWORD>(MONITORINFOF_PRIMARY), info.dwFlags);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ZemE2ePark";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND win = CreateWindowExW(0, L"ZemE2ePark", L"zem-park", WS_POPUP, 200, 150, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, win);
    auto shown = [] { return !Output("xdotool search --onlyvisible --name '^zem-park$'").empty(); };
    auto geometry = [] {
        std::string id = Output("xdotool search --name '^zem-park$'");
        return Output("xdotool getwindowgeometry --shell " + id.substr(0, id.find('\n')));
    };
    ShowWindow(win, SW_SHOWNORMAL);
    UpdateWindow(win);
    ASSERT_TRUE(PumpUntil(shown, 5000));
    EXPECT_NE(std::string::npos, geometry().find("X=200\nY=150\n")) << geometry();

    ShowWindow(win, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !shown(); }, 5000)) << geometry();
    EXPECT_TRUE(IsIconic(win));
    RECT r{};
    GetWindowRect(win, &r);
    EXPECT_EQ(-32000, r.left);  // the Win32 place is still the minimised one
    EXPECT_NE(std::string::npos, geometry().find("X=200\nY=150\n")) << geometry();

    ShowWindow(win, SW_RESTORE);
    EXPECT_TRUE(PumpUntil(shown, 5000));
    EXPECT_NE(std::string::npos, geometry().find("X=200\nY=150\n")) << geometry();
    DestroyWindow(win);
    Pump(100);
}

// The windows' pixels live in images the display shares: a repaint after the first drawing
// and a second per-pixel-alpha picture reach the screen (no stale copy is shown), and the
// screen still matches the composition.
COLORREF g_paintColour = RGB(0, 200, 0);

LRESULT CALLBACK ColourProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(g_paintColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

uint32_t ScreenPixel(int x, int y) {
    std::string shot = testing::TempDir() + "zem_gtk_e2e_px_" + std::to_string(getpid()) + ".png";
    if (std::system(("import -window root " + shot).c_str()) != 0) return 0xDEADBEEF;
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    uint32_t pixel = 0xDEADBEEF;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
        pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                  y * cairo_image_surface_get_stride(png))[x] &
                0xFFFFFF;
    cairo_surface_destroy(png);
    return pixel;
}

TEST(GtkBackend, RepaintsAndNewPicturesInTheDisplaysSharedImagesReachTheScreen) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ColourProc;
    wc.lpszClassName = L"ZemE2eShared";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND painted = CreateWindowExW(0, L"ZemE2eShared", L"painted", WS_POPUP, 100, 100, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
    HWND picture = CreateWindowExW(WS_EX_LAYERED, L"ZemE2eShared", L"picture", WS_POPUP, 500, 100,
                                   300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(zemtest::ShowLayeredPicture(picture, 300, 200, 0xFFFF0000u));
    ShowWindow(painted, SW_SHOWNORMAL);
    ShowWindow(picture, SW_SHOWNA);
    UpdateWindow(painted);
    CWindow* p = CWindowManager::Get().Find(painted);
    CWindow* q = CWindowManager::Get().Find(picture);
    ASSERT_TRUE(p != nullptr && q != nullptr);
    // Both pictures are the display's (the build's display is X with shared memory).
    EXPECT_NE(p->surface.Holder(), nullptr);
    EXPECT_NE(q->ulw.Holder(), nullptr);
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(250, 200) == 0x00C800u; }, 5000));
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(650, 200) == 0xFF0000u; }, 5000));

    g_paintColour = RGB(0, 0, 255);
    InvalidateRect(painted, nullptr, TRUE);
    UpdateWindow(painted);
    ASSERT_TRUE(zemtest::ShowLayeredPicture(picture, 300, 200, 0xFF00FF00u));
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(250, 200) == 0x0000FFu; }, 5000))
        << std::hex << ScreenPixel(250, 200);
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(650, 200) == 0x00FF00u; }, 5000))
        << std::hex << ScreenPixel(650, 200);
    EXPECT_EQ(ScreenMismatches(RECT{100, 100, 400, 300}), 0);
    EXPECT_EQ(ScreenMismatches(RECT{500, 100, 800, 300}), 0);
    DestroyWindow(picture);
    DestroyWindow(painted);
}

// Without a manager the backend keeps that answer instead of asking the display again on
// every placement (each question a round trip, several on every drag step), and still sees
// a manager that starts later: one announces itself on the root window, as this stand-in
// does, and its going away is seen too.
TEST(GtkBackend, AManagersAbsenceIsKeptUntilOneAnnouncesItself) {
    ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
    ASSERT_EQ(std::string::npos, Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id"))
        << "needs a bare display";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ZemE2eManagerCheck";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND win = CreateWindowExW(0, L"ZemE2eManagerCheck", L"zem-manager-check", WS_POPUP, 100, 100,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, win);
    CWindow* w = CWindowManager::Get().Find(win);
    ASSERT_TRUE(w != nullptr && Of(*w) != nullptr);
    GtkWidget* widget = Of(*w)->window;
    auto runs = [&] { return ZemGtkWindowManagerRuns(widget); };
    EXPECT_FALSE(runs());
    Display* ours = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const unsigned long before = XNextRequest(ours);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(runs());
    EXPECT_EQ(before, XNextRequest(ours)) << "the display was asked again";

    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, manager);
    const Window root = DefaultRootWindow(manager);
    const Window check = XCreateSimpleWindow(manager, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(manager, "_NET_SUPPORTING_WM_CHECK", False),
               supported = XInternAtom(manager, "_NET_SUPPORTED", False);
    Atom hints[] = {checkAtom, XInternAtom(manager, "_NET_ACTIVE_WINDOW", False)};
    XChangeProperty(manager, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(manager, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 2);
    XChangeProperty(manager, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XFlush(manager);
    EXPECT_TRUE(PumpUntil(runs, 5000)) << "the manager that started was not seen";

    XDeleteProperty(manager, root, checkAtom);
    XDeleteProperty(manager, root, supported);
    XDestroyWindow(manager, check);
    XCloseDisplay(manager);
    EXPECT_TRUE(PumpUntil([&] { return !runs(); }, 5000)) << "the manager that left is still seen";
    DestroyWindow(win);
    Pump(100);
}

}  // namespace
