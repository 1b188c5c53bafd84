// The GTK backend under a real window manager (openbox, on a display of its own): taskbar
// hints, minimise and restore of a window pair through the manager, its activation, close
// requests, the pointer leaving a window or entering a hosted widget, and tray icons with and
// without a system tray. Driven with xdotool and wmctrl, checked with xprop and the messages
// the windows receive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/posix/gtk/gtk_shell.h"
#include "platform/posix/zem_widget_host.h"
#include "res/resource.h"
// Xlib last: its macros (None, Status) would clash with the subset's names.
#include "tests/e2e/common/pair_drag.h"

extern char** environ;

namespace {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Logged> g_log;
// The pair the launcher makes: a follower that stays glued to the leader's top-left corner on
// every WM_MOVE and WM_ACTIVATE of the leader, and is raised above it doing so.
HWND g_leader = nullptr, g_follower = nullptr;
// Windows that answer WM_CLOSE without closing (as one asking a question first would).
std::vector<HWND> g_keepOnClose;
// The tray menu shown on a right click of the icon, and what it returned.
bool g_menuOnRightClick = false;
UINT g_menuChoice = 0;
constexpr UINT kTrayMessage = WM_USER + 204;
// Windows that light up as a button of the launcher does: on a move they ask for the leave
// (once per stay) and are lit, on the leave they go dark.
std::map<HWND, bool> g_lit, g_tracking;

std::vector<Logged> Of(HWND hwnd, UINT msg) {
    std::vector<Logged> out;
    for (const Logged& l : g_log)
        if (l.hwnd == hwnd && l.msg == msg) out.push_back(l);
    return out;
}

// The tray icon's callback message reported a double click to its owner.
bool TrayDoubleClickReported(HWND owner) {
    for (const Logged& l : Of(owner, kTrayMessage))
        if (l.lParam == WM_LBUTTONDBLCLK && l.wParam == IDR_MENU_TRAY) return true;
    return false;
}

void Glue() {
    POINT origin{0, 0};
    ClientToScreen(g_leader, &origin);
    SetWindowPos(g_follower, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowTrayMenu(HWND hwnd) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY));
    HMENU popup = GetSubMenu(menu, 0);
    RemoveMenu(menu, 0, MF_BYPOSITION);
    DestroyMenu(menu);
    POINT cursor;
    GetCursorPos(&cursor);
    g_menuChoice = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                    cursor.x, cursor.y, 0, hwnd, nullptr));
    DestroyMenu(popup);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_log.push_back({hwnd, msg, wParam, lParam});
    if (g_lit.count(hwnd) != 0 && msg == WM_MOUSEMOVE) {
        if (!g_tracking[hwnd]) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            g_tracking[hwnd] = true;
        }
        g_lit[hwnd] = true;
    }
    if (g_lit.count(hwnd) != 0 && msg == WM_MOUSELEAVE) g_lit[hwnd] = g_tracking[hwnd] = false;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(hwnd == g_follower ? RGB(0, 160, 0) : RGB(0, 0, 200));
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            // The leader is dragged by its system move loop, as the launcher's backdrop is.
            if (hwnd == g_leader) {
                SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
                return 0;
            }
            break;
        case WM_MOVE:
        case WM_ACTIVATE:
            if (hwnd == g_leader && g_follower != nullptr) Glue();
            break;
        case WM_CLOSE:
            for (HWND keep : g_keepOnClose)
                if (keep == hwnd) return 0;
            break;
        case kTrayMessage:
            if (lParam == WM_RBUTTONUP && g_menuOnRightClick) ShowTrayMenu(hwnd);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Pump(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

// Dispatches until the condition holds; false when the time is up first.
bool PumpUntil(const std::function<bool()>& condition, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Pump(20);
    }
    return condition();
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

bool Tool(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The X window of our window with that (unique) title.
std::string Xid(const std::string& title) {
    std::string out = Output("xdotool search --name '^" + title + "$'");
    return out.substr(0, out.find('\n'));
}

std::string WmState(const std::string& xid) {
    return Output("xprop -id " + xid + " _NET_WM_STATE WM_STATE");
}
bool Iconic(const std::string& xid) {
    return WmState(xid).find("window state: Iconic") != std::string::npos;
}
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The window manager's stacking order, bottom first, as X window numbers.
std::vector<unsigned long> Stacking() {
    std::string out = Output("xprop -root _NET_CLIENT_LIST_STACKING");
    std::vector<unsigned long> ids;
    for (size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2))
        ids.push_back(std::stoul(out.substr(at), nullptr, 16));
    return ids;
}

int StackIndex(const std::string& xid) {
    std::vector<unsigned long> ids = Stacking();
    unsigned long id = std::stoul(xid);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::string ReadFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

// A D-Bus call answered by this process's own main loop: the call runs in another process
// while the loop keeps dispatching. Its printed reply; empty (and a test failure) when it
// failed.
std::string AskBus(const std::string& name, const std::string& path, const std::string& method,
                   const std::string& args) {
    std::string out = testing::TempDir() + "zem_bus_reply_" + std::to_string(getpid()) + ".txt";
    std::remove(out.c_str());
    pid_t call = Start({"sh", "-c",
                        "gdbus call --session --dest " + name + " --object-path " + path +
                            " --method " + method + " " + args + " > " + out + " 2>&1"});
    int status = 0;
    if (!PumpUntil([&] { return waitpid(call, &status, WNOHANG) == call; }, 10000)) return "";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ReadFile(out);
    ADD_FAILURE() << method << ": " << ReadFile(out);
    return "";
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

class WindowManagerE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = Proc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"ZemWmE2e";
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    void SetUp() override {
        ASSERT_TRUE(Has(Output("xprop -root _NET_SUPPORTING_WM_CHECK"), "window id"))
            << "needs a window manager";
        g_log.clear();
        g_leader = g_follower = nullptr;
        g_keepOnClose.clear();
        g_menuOnRightClick = false;
        g_menuChoice = 0;
    }
    void TearDown() override {
        g_leader = g_follower = nullptr;
        for (HWND h : made)
            if (IsWindow(h)) DestroyWindow(h);
        Pump(200);
    }
    HWND Make(const wchar_t* title, RECT r, DWORD exStyle = 0, HWND owner = nullptr) {
        HWND h =
            CreateWindowExW(exStyle, L"ZemWmE2e", title, WS_POPUP, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, owner, nullptr, nullptr, nullptr);
        made.push_back(h);
        return h;
    }
    std::vector<HWND> made;
};

// Under the manager the pair is dragged as without one: the follower moves with the leader on
// every motion (not only when the button is up), the leader takes every place the pointer
// gives it in order, and on the X server the two are never more than one step apart.
TEST_F(WindowManagerE2E, TheFollowerMovesWithTheLeaderThroughoutADrag) {
    g_leader = Make(L"zem-drag-leader", RECT{200, 300, 600, 550});
    g_follower = Make(L"zem-drag-follower", RECT{200, 300, 400, 400}, WS_EX_TOOLWINDOW);
    ShowWindow(g_leader, SW_SHOWNORMAL);
    ShowWindow(g_follower, SW_SHOWNORMAL);
    std::string leader, follower;
    ASSERT_TRUE(PumpUntil([&] {
        leader = Xid("zem-drag-leader");
        follower = Xid("zem-drag-follower");
        return !leader.empty() && !follower.empty();
    }));
    Pump(300);
    RECT start;
    GetWindowRect(g_leader, &start);
    g_log.clear();
    const int steps = 100;
    auto dispatch = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    };
    CPairDrag drag = DragPair(
        std::stoul(leader), std::stoul(follower), 300, 200, steps,
        [&] { return PumpUntil([] { return !Of(g_leader, WM_ENTERSIZEMOVE).empty(); }); },
        [&](const std::atomic<bool>& done) {
            while (!done) {
                dispatch();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        },
        [&] {
            PumpUntil([&] {
                RECT f, g;
                GetWindowRect(g_leader, &f);
                GetWindowRect(g_follower, &g);
                return f.left == start.left + steps && g.left == f.left &&
                       !Of(g_leader, WM_EXITSIZEMOVE).empty();
            });
        });
    ASSERT_EQ(drag.status, 0);
    std::vector<int> moves, expected;
    for (const Logged& l : Of(g_leader, WM_MOVE)) moves.push_back(GET_X_LPARAM(l.lParam));
    for (int i = 1; i <= steps; ++i) expected.push_back(start.left + i);
    EXPECT_EQ(moves, expected);
    EXPECT_GE(drag.apartPx, 0);
    EXPECT_LE(drag.apartPx, 1);
    EXPECT_EQ(drag.leaderX, steps);
    EXPECT_EQ(drag.followerX, steps);
}

// Windows' taskbar rules as the manager's hints: an unowned window has a button unless it is
// a tool window; an owned one only with WS_EX_APPWINDOW. The pager follows the taskbar.
TEST_F(WindowManagerE2E, TaskbarPresenceFollowsTheExtendedStyle) {
    HWND owner = Make(L"zem-owner", RECT{100, 100, 300, 200});
    struct Case {
        const char* title;
        DWORD exStyle;
        bool owned;
        bool skipped;
    } cases[] = {
        {"zem-plain", 0, false, false},
        {"zem-tool", WS_EX_TOOLWINDOW, false, true},
        {"zem-owned", 0, true, true},
        {"zem-owned-app", WS_EX_APPWINDOW, true, false},
    };
    std::vector<HWND> windows;
    for (const Case& c : cases) {
        std::wstring title(c.title, c.title + std::char_traits<char>::length(c.title));
        HWND h =
            Make(title.c_str(), RECT{400, 100, 600, 200}, c.exStyle, c.owned ? owner : nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        windows.push_back(h);
    }
    Pump(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string xid = Xid(c.title);
        ASSERT_FALSE(xid.empty());
        std::string state = WmState(xid);
        EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"), c.skipped) << state;
        EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_PAGER"), c.skipped) << state;
    }
    // A window moved from the tool band onto the taskbar, as the login window is when it is
    // first shown, takes the button on its next showing.
    HWND tool = windows[1];
    ShowWindow(tool, SW_HIDE);
    SetWindowLongW(tool, GWL_EXSTYLE,
                   (GetWindowLongW(tool, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(PumpUntil([] { return !Has(WmState(Xid("zem-tool")), "SKIP_TASKBAR"); }))
        << WmState(Xid("zem-tool"));
}

// Minimising the leader iconifies the pair (the follower goes along to the minimised place);
// the manager's restore of the leader (its taskbar button, wmctrl -a, xdotool windowactivate)
// arrives as SC_RESTORE, brings both back where they were, the follower above, and activates
// the leader. A minimise from the manager arrives as SC_MINIMIZE.
TEST_F(WindowManagerE2E, MinimiseAndRestoreThePairThroughTheManager) {
    g_leader = Make(L"zem-leader", RECT{200, 150, 800, 550});
    g_follower = Make(L"zem-follower", RECT{200, 150, 700, 450}, WS_EX_TOOLWINDOW);
    ShowWindow(g_leader, SW_SHOWNORMAL);
    ShowWindow(g_follower, SW_SHOWNORMAL);
    UpdateWindow(g_leader);
    UpdateWindow(g_follower);
    Pump(500);
    std::string leader = Xid("zem-leader"), follower = Xid("zem-follower");
    ASSERT_FALSE(leader.empty());
    ASSERT_FALSE(follower.empty());

    struct Restore {
        const char* how;
        std::string command;
    } restores[] = {
        {"wmctrl -a", "wmctrl -i -a " + leader},
        {"xdotool windowactivate", "xdotool windowactivate " + leader},
    };
    for (const Restore& r : restores) {
        SCOPED_TRACE(r.how);
        g_log.clear();
        ShowWindow(g_leader, SW_MINIMIZE);  // the login window's minimise button
        ASSERT_TRUE(PumpUntil([&] { return Iconic(leader) && Iconic(follower); }))
            << WmState(leader) << WmState(follower);
        EXPECT_TRUE(IsIconic(g_leader));

        ASSERT_TRUE(Tool(r.command));
        ASSERT_TRUE(PumpUntil([&] {
            return !IsIconic(g_leader) && !Iconic(leader) && !Iconic(follower);
        })) << WmState(leader)
            << WmState(follower);
        auto restored = Of(g_leader, WM_SYSCOMMAND);
        ASSERT_FALSE(restored.empty());
        EXPECT_EQ(restored.back().wParam & 0xFFF0, static_cast<WPARAM>(SC_RESTORE));
        RECT a, b;
        GetWindowRect(g_leader, &a);
        GetWindowRect(g_follower, &b);
        EXPECT_EQ(a.left, 200);
        EXPECT_EQ(a.top, 150);
        EXPECT_EQ(b.left, 200);
        EXPECT_EQ(b.top, 150);
        EXPECT_TRUE(PumpUntil([&] { return StackIndex(follower) > StackIndex(leader); }))
            << Output("xprop -root _NET_CLIENT_LIST_STACKING");
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == g_leader; })) << [&] {
            std::string t = GetForegroundWindow() == g_follower ? "follower"
                            : GetForegroundWindow() == nullptr  ? "none"
                                                                : "?";
            for (const Logged& l : g_log)
                if (l.msg == WM_ACTIVATE || l.msg == WM_SYSCOMMAND)
                    t += std::string(" ") + (l.hwnd == g_leader ? "L" : "F") +
                         (l.msg == WM_ACTIVATE ? "act" : "cmd") + std::to_string(l.wParam);
            return t;
        }();
        // What the manager shows is where the windows are.
        std::string geometry = Output("xdotool getwindowgeometry --shell " + follower);
        EXPECT_TRUE(Has(geometry, "X=200\n") && Has(geometry, "Y=150\n")) << geometry;
    }

    g_log.clear();
    ASSERT_TRUE(Tool("xdotool windowminimize " + leader));
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(g_leader) && Iconic(follower); }))
        << WmState(follower);
    auto minimised = Of(g_leader, WM_SYSCOMMAND);
    ASSERT_FALSE(minimised.empty());
    EXPECT_EQ(minimised.front().wParam & 0xFFF0, static_cast<WPARAM>(SC_MINIMIZE));
}

// The manager's focus is the program's activation: activating a window from outside sends it
// WM_ACTIVATE and gives it the keyboard.
TEST_F(WindowManagerE2E, TheManagersActivationActivates) {
    HWND a = Make(L"zem-a", RECT{100, 100, 400, 300});
    HWND b = Make(L"zem-b", RECT{500, 100, 800, 300});
    ShowWindow(a, SW_SHOWNORMAL);
    ShowWindow(b, SW_SHOWNORMAL);
    Pump(500);
    for (HWND target : {a, b, a}) {
        g_log.clear();
        ASSERT_TRUE(Tool("wmctrl -i -a " + Xid(target == a ? "zem-a" : "zem-b")));
        EXPECT_TRUE(
            PumpUntil([&] { return GetForegroundWindow() == target && GetFocus() == target; }));
        auto activations = Of(target, WM_ACTIVATE);
        ASSERT_FALSE(activations.empty());
        EXPECT_NE(LOWORD(activations.back().wParam), WA_INACTIVE);
    }
}

// A close request of the manager (Alt+F4, wmctrl -c) arrives as WM_SYSCOMMAND SC_CLOSE and then
// WM_CLOSE: a window that answers WM_CLOSE itself stays, one that leaves it to the default
// handling is destroyed.
TEST_F(WindowManagerE2E, CloseRequestsArriveAsTheSystemCloseCommand) {
    HWND asks = Make(L"zem-asks", RECT{100, 100, 400, 300});
    HWND closes = Make(L"zem-closes", RECT{500, 100, 800, 300});
    g_keepOnClose.push_back(asks);
    ShowWindow(asks, SW_SHOWNORMAL);
    ShowWindow(closes, SW_SHOWNORMAL);
    Pump(500);
    struct Case {
        HWND hwnd;
        const char* title;
        const char* how;
        bool survives;
    } cases[] = {
        {asks, "zem-asks", "key", true},
        {asks, "zem-asks", "wmctrl", true},
        {closes, "zem-closes", "key", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.how);
        g_log.clear();
        std::string xid = Xid(c.title);
        ASSERT_FALSE(xid.empty());
        if (std::string(c.how) == "key") {
            ASSERT_TRUE(Tool("xdotool windowactivate --sync " + xid));
            Pump(300);
            ASSERT_TRUE(Tool("xdotool key alt+F4"));
        } else {
            ASSERT_TRUE(Tool("wmctrl -i -c " + xid));
        }
        ASSERT_TRUE(PumpUntil([&] { return !Of(c.hwnd, WM_CLOSE).empty() || !IsWindow(c.hwnd); }));
        auto commands = Of(c.hwnd, WM_SYSCOMMAND);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front().wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
        Pump(200);
        EXPECT_EQ(IsWindow(c.hwnd) != FALSE, c.survives);
    }
}

// Mouse tracking ends when the pointer leaves for the desktop and when it enters a widget
// hosted in a child window (the widget is another window to Win32); a press in that widget
// activates its top-level window even though the widget handles the click itself.
TEST_F(WindowManagerE2E, LeavingForTheDesktopOrAHostedWidgetEndsTracking) {
    HWND host = Make(L"zem-host", RECT{100, 100, 500, 400});
    HWND child = CreateWindowExW(0, L"ZemWmE2e", L"", WS_CHILD | WS_VISIBLE, 200, 100, 150, 150,
                                 host, nullptr, nullptr, nullptr);
    HWND other = Make(L"zem-other", RECT{700, 100, 900, 300});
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
    struct Case {
        const char* to;
        int x, y;
    } cases[] = {{"the desktop", 1200, 700}, {"the hosted widget", 375, 275}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(Tool("xdotool mousemove 150 150"));
        ASSERT_TRUE(PumpUntil([&] { return !Of(host, WM_MOUSEMOVE).empty(); }));
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, host, 0};
        ASSERT_TRUE(TrackMouseEvent(&track));
        g_log.clear();
        ASSERT_TRUE(Tool("xdotool mousemove " + std::to_string(c.x) + " " + std::to_string(c.y)));
        EXPECT_TRUE(PumpUntil([&] { return Of(host, WM_MOUSELEAVE).size() == 1; }, 2000));
        Pump(200);
        EXPECT_EQ(Of(host, WM_MOUSELEAVE).size(), 1u);
    }
    ASSERT_TRUE(Tool("wmctrl -i -a " + Xid("zem-other")));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
    ASSERT_TRUE(Tool("xdotool mousemove 375 275 click 1"));
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == host; }));
}

// Pointer jumps (a fast mouse, a tablet, a remote desktop) give the window no motion to follow:
// one move in, at most, and the pointer is elsewhere before the window has answered it. Each
// jump, here without a message handled between its two halves, still leaves the window lit
// only while the pointer is on it: in and out to the desktop, in and over to another window,
// and the other way.
TEST_F(WindowManagerE2E, HoverFollowsPointerJumps) {
    HWND a = Make(L"zem-jump-a", RECT{100, 100, 300, 300});
    HWND b = Make(L"zem-jump-b", RECT{500, 100, 700, 300});
    g_lit = {{a, false}, {b, false}};
    g_tracking = {{a, false}, {b, false}};
    ShowWindow(a, SW_SHOWNORMAL);
    ShowWindow(b, SW_SHOWNORMAL);
    ASSERT_TRUE(Tool("xdotool mousemove 1200 700"));
    Pump(500);
    struct Case {
        const char* jumps;
        bool aLit, bLit;
        HWND waitFor;  // the window whose answer to the last jump shows it arrived
        UINT message;
    } const cases[] = {
        {"mousemove 200 200", true, false, a, WM_MOUSEMOVE},
        {"mousemove 1200 700", false, false, a, WM_MOUSELEAVE},
        {"mousemove 200 200 mousemove 1200 700", false, false, a, WM_MOUSEMOVE},
        {"mousemove 200 200 mousemove 600 200", false, true, b, WM_MOUSEMOVE},
        {"mousemove 200 200", true, false, a, WM_MOUSEMOVE},
        {"mousemove 1200 700 mousemove 600 200", false, true, b, WM_MOUSEMOVE},
        {"mousemove 1200 700", false, false, b, WM_MOUSELEAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        g_log.clear();
        ASSERT_TRUE(Tool(std::string("xdotool ") + c.jumps));
        ASSERT_TRUE(PumpUntil([&] { return !Of(c.waitFor, c.message).empty(); }, 3000));
        EXPECT_TRUE(PumpUntil([&] { return g_lit[a] == c.aLit && g_lit[b] == c.bLit; }, 3000))
            << "a lit " << g_lit[a] << ", b lit " << g_lit[b];
        // And it stays so: no late answer changes it.
        Pump(300);
        EXPECT_EQ(g_lit[a], c.aLit);
        EXPECT_EQ(g_lit[b], c.bLit);
    }
    g_lit.clear();
    g_tracking.clear();
}

// Tray icons: with no tray running adding one fails; with a system tray (trayer) it is
// embedded, a double click on it reaches the window as WM_LBUTTONDBLCLK and a right click as
// WM_RBUTTONUP, whose menu (a GtkMenu at the pointer) returns the item chosen.
TEST_F(WindowManagerE2E, TrayIconsNeedATrayAndReportClicks) {
    HWND owner = Make(L"zem-tray-owner", RECT{100, 100, 300, 200});
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner;
    nid.uID = IDR_MENU_TRAY;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kTrayMessage;
    nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZEMRATH));
    std::wcscpy(nid.szTip, L"Zemrath");
    ASSERT_EQ(ZemGtkTrayHost(), CTrayHost::kNone);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid));

    pid_t tray = Start({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                        "--width", "120", "--height", "32", "--SetDockType", "true"});
    ASSERT_GT(tray, 0);
    ASSERT_TRUE(PumpUntil([] { return ZemGtkTrayHost() == CTrayHost::kSystemTray; }, 10000));
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    RECT area{};
    ASSERT_TRUE(PumpUntil([&] { return ZemGtkTrayIconArea(owner, IDR_MENU_TRAY, &area); }, 10000))
        << "not embedded";
    std::string centre = std::to_string((area.left + area.right) / 2) + " " +
                         std::to_string((area.top + area.bottom) / 2);

    g_log.clear();
    ASSERT_TRUE(Tool("xdotool mousemove " + centre + " click --repeat 2 --delay 80 1"));
    EXPECT_TRUE(PumpUntil([&] { return TrayDoubleClickReported(owner); }));

    // The menu is answered from the keyboard once it is up: the first item.
    g_menuOnRightClick = true;
    g_log.clear();
    pid_t keys = Start({"sh", "-c", "sleep 1; xdotool key Down; sleep 0.2; xdotool key Return"});
    ASSERT_TRUE(Tool("xdotool mousemove " + centre + " click 3"));
    EXPECT_TRUE(PumpUntil([&] { return g_menuChoice != 0; }, 8000));
    EXPECT_EQ(g_menuChoice, static_cast<UINT>(ID_TRAY_OPEN));
    waitpid(keys, nullptr, 0);

    nid.uFlags = 0;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
    Stop(tray);
    EXPECT_TRUE(PumpUntil([] { return ZemGtkTrayHost() == CTrayHost::kNone; }, 5000));
}

// With a StatusNotifierItem watcher on the session bus (a stand-in for a panel's) the icon is
// an item that registers with it; the item's menu, as a host reads and clicks it over D-Bus,
// reaches the window as a double click (its first item, named by the tip) and as a right click
// (its second), whose own tray menu then returns the item chosen.
TEST_F(WindowManagerE2E, StatusNotifierItemsWhenAWatcherRuns) {
    std::string out = testing::TempDir() + "zem_watcher_" + std::to_string(getpid()) + ".out";
    std::remove(out.c_str());
    pid_t watcher = Start({"sh", "-c", std::string("exec ") + ZEM_FAKE_WATCHER + " > " + out});
    ASSERT_GT(watcher, 0);
    ASSERT_TRUE(PumpUntil([&] { return Has(ReadFile(out), "ready"); }, 10000));
    ASSERT_EQ(ZemGtkTrayHost(), CTrayHost::kStatusNotifier);

    HWND owner = Make(L"zem-sni-owner", RECT{100, 100, 300, 200});
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner;
    nid.uID = IDR_MENU_TRAY;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kTrayMessage;
    nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZEMRATH));
    std::wcscpy(nid.szTip, L"Zemrath");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    ASSERT_TRUE(PumpUntil([&] { return Has(ReadFile(out), "item "); }, 10000)) << ReadFile(out);
    std::string line = ReadFile(out).substr(ReadFile(out).find("item ") + 5);
    std::string name = line.substr(0, line.find(' '));
    std::string path = line.substr(line.find(' ') + 1);
    path = path.substr(0, path.find('\n'));

    // The item shows the launcher's own picture (a PNG the host finds by name in the item's
    // theme path), not a stock icon.
    auto Property = [&](const char* property) {
        std::string reply = AskBus(name, path, "org.freedesktop.DBus.Properties.Get",
                                   std::string("org.kde.StatusNotifierItem ") + property);
        size_t open = reply.find("'");
        return open == std::string::npos
                   ? reply
                   : reply.substr(open + 1, reply.find("'", open + 1) - open - 1);
    };
    const std::string iconName = Property("IconName"), themePath = Property("IconThemePath");
    EXPECT_NE(iconName, "application-x-executable");
    GdkPixbuf* shown =
        gdk_pixbuf_new_from_file((themePath + "/" + iconName + ".png").c_str(), nullptr);
    ASSERT_NE(shown, nullptr) << themePath << " " << iconName;
    EXPECT_EQ(gdk_pixbuf_get_width(shown), 128);
    g_object_unref(shown);

    std::string menu = AskBus(name, path, "org.freedesktop.DBus.Properties.Get",
                              "org.kde.StatusNotifierItem Menu");
    size_t quote = menu.find("'");
    ASSERT_NE(quote, std::string::npos) << menu;
    std::string menuPath = menu.substr(quote + 1, menu.find("'", quote + 1) - quote - 1);
    std::string layout =
        AskBus(name, menuPath, "com.canonical.dbusmenu.GetLayout", "0 'int32 -1' '@as []'");
    ASSERT_TRUE(Has(layout, "Zemrath")) << menu << layout;
    ASSERT_TRUE(Has(layout, "菜单")) << layout;
    // The children of the root (id 0), in order.
    std::vector<std::string> ids;
    for (size_t at = layout.find("<("); at != std::string::npos; at = layout.find("<(", at + 2))
        ids.push_back(layout.substr(at + 2, layout.find(',', at) - at - 2));
    ASSERT_EQ(ids.size(), 2u) << layout;

    g_log.clear();
    ASSERT_FALSE(AskBus(name, menuPath, "com.canonical.dbusmenu.Event", ids[0] + " clicked '<0>' 0")
                     .empty());
    EXPECT_TRUE(PumpUntil([&] { return TrayDoubleClickReported(owner); }));

    g_menuOnRightClick = true;
    g_log.clear();
    pid_t keys = Start({"sh", "-c", "sleep 1.5; xdotool key Down; sleep 0.2; xdotool key Return"});
    ASSERT_FALSE(AskBus(name, menuPath, "com.canonical.dbusmenu.Event", ids[1] + " clicked '<0>' 0")
                     .empty());
    EXPECT_TRUE(PumpUntil([&] { return g_menuChoice != 0; }, 8000));
    EXPECT_EQ(g_menuChoice, static_cast<UINT>(ID_TRAY_OPEN));
    waitpid(keys, nullptr, 0);

    nid.uFlags = 0;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
    Stop(watcher);
    EXPECT_TRUE(PumpUntil([] { return ZemGtkTrayHost() == CTrayHost::kNone; }, 5000));
}

}  // namespace
