// The headless driver itself: the settable screen, the composed picture with colour keys and
// per-pixel alpha, message boxes recorded with their flags, the system move loop, keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/input_router.h"
#include "tests/unit/platform/test_window.h"

namespace {

TEST(HeadlessDriver, ScreenAndWorkAreaAreSettable) {
    TestWindows t;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.right, 1600);
    EXPECT_EQ(work.bottom, 860);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
    CHeadlessDriver::SetScreen(1280, 1024, RECT{0, 40, 1280, 1024});  // taskbar at the top
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 40);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    CHeadlessDriver::Install();
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 0);
}

RECT WorkOf(HMONITOR monitor, DWORD* flags = nullptr) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return RECT{-1, -1, -1, -1};
    if (flags != nullptr) *flags = info.dwFlags;
    return info.rcWork;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Two monitors, the primary on the right with a top panel and the other one at negative x and
// shorter: points, windows and minimised windows find their monitor, and what is on none falls
// back as asked.
TEST(HeadlessDriver, MonitorsAreSettableAndFoundFromPointsAndWindows) {
    TestWindows t;
    const RECT primaryWork = {0, 30, 1600, 900}, leftWork = {-1280, 0, 0, 984};
    CHeadlessDriver::SetMonitors(
        {{RECT{0, 0, 1600, 900}, primaryWork, true}, {RECT{-1280, 0, 0, 1024}, leftWork, false}});
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(Same(primaryWork, work));
    EXPECT_EQ(1600, GetSystemMetrics(SM_CXSCREEN));

    DWORD flags = 0;
    EXPECT_TRUE(
        Same(leftWork, WorkOf(MonitorFromPoint(POINT{-1, 1000}, MONITOR_DEFAULTTONULL), &flags)));
    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(
        Same(primaryWork, WorkOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL), &flags)));
    EXPECT_EQ(static_cast<DWORD>(MONITORINFOF_PRIMARY), flags);
    // Below the primary one, nearer the left one's bottom edge than the primary's.
    EXPECT_EQ(nullptr, MonitorFromPoint(POINT{-10, 1100}, MONITOR_DEFAULTTONULL));
    EXPECT_TRUE(
        Same(leftWork, WorkOf(MonitorFromPoint(POINT{-10, 1100}, MONITOR_DEFAULTTONEAREST))));
    EXPECT_TRUE(
        Same(primaryWork, WorkOf(MonitorFromPoint(POINT{-10, 1100}, MONITOR_DEFAULTTOPRIMARY))));

    // The monitor with the larger part of the window, also once it is minimised.
    HWND hwnd = t.Create(-300, 100, 400, 200);
    EXPECT_TRUE(Same(leftWork, WorkOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL))));
    SetWindowPos(hwnd, nullptr, -100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(Same(primaryWork, WorkOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL))));
    SetWindowPos(hwnd, nullptr, -900, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(Same(leftWork, WorkOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL))));
    ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(nullptr, MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL));
    EXPECT_TRUE(Same(primaryWork, WorkOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST))));

    EXPECT_FALSE(GetMonitorInfoW(nullptr, nullptr));
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));
    // One monitor again once a single screen is set.
    CHeadlessDriver::SetScreen(1024, 768, RECT{0, 0, 1024, 728});
    EXPECT_EQ(nullptr, MonitorFromPoint(POINT{-10, 10}, MONITOR_DEFAULTTONULL));
    EXPECT_TRUE(Same(RECT{0, 0, 1024, 728},
                     WorkOf(MonitorFromPoint(POINT{-10, 10}, MONITOR_DEFAULTTOPRIMARY))));
}

TEST(HeadlessDriver, ComposesColourKeyHolesAndPremultipliedAlpha) {
    TestWindows t;
    t.paintColor = RGB(0, 0, 255);
    HWND below = t.Create(0, 0, 100, 100);
    HWND keyed = t.Create(50, 0, 100, 100, WS_POPUP, WS_EX_LAYERED);
    HWND glass = t.Create(0, 50, 40, 40, WS_POPUP, WS_EX_LAYERED);
    t.hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (hwnd != keyed || msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH key = CreateSolidBrush(RGB(255, 128, 255)), green = CreateSolidBrush(RGB(0, 255, 0));
        RECT hole{0, 0, 20, 100}, rest{20, 0, 100, 100};
        FillRect(dc, &hole, key);
        FillRect(dc, &rest, green);
        DeleteObject(key);
        DeleteObject(green);
        EndPaint(hwnd, &ps);
        *r = 0;
        return true;
    };
    SetLayeredWindowAttributes(keyed, RGB(255, 128, 255), 0, LWA_COLORKEY);
    ShowWindow(below, SW_SHOWNA);
    ShowWindow(keyed, SW_SHOWNA);
    ShowWindow(glass, SW_SHOWNA);
    // Half-transparent white picture for the third window.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < 1600; ++i) static_cast<uint32_t*>(bits)[i] = 0x80808080u;
    HGDIOBJ old = SelectObject(mem, bmp);
    POINT dst{0, 50}, src{0, 0};
    SIZE size{40, 40};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(glass, screen, &dst, &size, mem, &src, 0, &blend, ULW_ALPHA));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_EQ(CHeadlessDriver::ScreenPixel(60, 10), RGB(0, 0, 255));  // hole shows the window below
    EXPECT_EQ(CHeadlessDriver::ScreenPixel(80, 10), RGB(0, 255, 0));  // keyed window's own colour
    EXPECT_EQ(CHeadlessDriver::ScreenPixel(120, 10), RGB(0, 255, 0));
    EXPECT_EQ(CHeadlessDriver::ScreenPixel(160, 10), RGB(0, 0, 0));  // desktop
    // 0x80 premultiplied white over blue 255: 128 + 255 * 127 / 255 = 255 blue, 128 red/green.
    EXPECT_EQ(CHeadlessDriver::ScreenPixel(10, 60), RGB(128, 128, 255));
    EXPECT_EQ(WindowFromPoint(POINT{60, 10}), below);
    EXPECT_EQ(WindowFromPoint(POINT{10, 60}), glass);
    t.ClearLog();
    CHeadlessDriver::Click(60, 10);   // key-coloured pixel: the click reaches the window below
    CHeadlessDriver::Click(120, 10);  // elsewhere the keyed window takes it
    CHeadlessDriver::PumpUntilIdle();
    auto downs = t.Log({WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, below);
    EXPECT_EQ(MousePoint(downs[0].lParam).x, 60);
    EXPECT_EQ(downs[1].hwnd, keyed);
    EXPECT_EQ(MousePoint(downs[1].lParam).x, 70);
    std::string path = testing::TempDir() + "zem_compose_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(CHeadlessDriver::SavePng(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    std::remove(path.c_str());
}

TEST(HeadlessDriver, MessageBoxesAreRecordedAndTakeTheDefaultButtonUnscripted) {
    TestWindows t;
    HWND owner = t.Create(0, 0, 10, 10);
    EXPECT_EQ(MessageBoxW(owner, L"q?", L"cap", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"done", L"cap", MB_OK), IDOK);
    CHeadlessDriver::SetMessageBoxHandler([](const CRecordedMessageBox& b) {
        EXPECT_FALSE(IsWindowEnabled(b.owner));  // modal to its owner
        return IDYES;
    });
    EXPECT_EQ(MessageBoxW(owner, L"again?", L"cap", MB_YESNO | MB_DEFBUTTON2), IDYES);
    auto boxes = CHeadlessDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(boxes[1].text, L"done");
    EXPECT_EQ(boxes[2].answer, IDYES);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(HeadlessDriver, SystemMoveCommandDragsTheWindowUntilRelease) {
    TestWindows t;
    HWND w = t.Create(100, 100, 200, 100);
    t.hook = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_LBUTTONDOWN) return false;
        ReleaseCapture();
        SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
        *r = 0;
        return true;
    };
    ShowWindow(w, SW_SHOWNORMAL);
    CHeadlessDriver::MouseDown(150, 150);
    CHeadlessDriver::PumpUntilIdle();
    t.ClearLog();
    CHeadlessDriver::MoveMouse(180, 170);
    CHeadlessDriver::MoveMouse(250, 200);
    CHeadlessDriver::MouseUp(250, 200);
    CHeadlessDriver::PumpUntilIdle();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(t.Log({WM_MOVE}).size(), 2u);
    EXPECT_TRUE(t.Log({WM_LBUTTONUP}).empty());  // the move loop takes the release
    CHeadlessDriver::MoveMouse(300, 300);        // no longer dragging
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
}

// The move loop starts from the press, whichever button made it: motion that arrives before
// the window answers the press (the press and a first move queued together) is not lost, and
// the release of that button ends the loop.
TEST(HeadlessDriver, SystemMoveFollowsEitherButtonFromWhereItWasPressed) {
    struct Case {
        CMouseButton button;
        bool moveBeforeAnswer;
    };
    for (Case c : {Case{CMouseButton::kLeft, false}, Case{CMouseButton::kLeft, true},
                   Case{CMouseButton::kRight, false}, Case{CMouseButton::kRight, true}}) {
        SCOPED_TRACE(testing::Message() << "right " << (c.button == CMouseButton::kRight)
                                        << " early " << c.moveBeforeAnswer);
        TestWindows t;
        HWND w = t.Create(100, 100, 200, 100);
        t.hook = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN) return false;
            ReleaseCapture();
            SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
            *r = 0;
            return true;
        };
        ShowWindow(w, SW_SHOWNORMAL);
        CHeadlessDriver::PumpUntilIdle();
        CHeadlessDriver::MouseDown(150, 150, c.button);
        if (c.moveBeforeAnswer) CHeadlessDriver::MoveMouse(170, 160);
        CHeadlessDriver::PumpUntilIdle();
        CHeadlessDriver::MoveMouse(250, 200);
        CHeadlessDriver::MouseUp(250, 200, c.button);
        CHeadlessDriver::PumpUntilIdle();
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, 200);
        EXPECT_EQ(r.top, 150);
        CHeadlessDriver::MoveMouse(300, 300);  // released: no longer dragging
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, 200);
    }
}

// What a display reports outside the router's own moves: the pointer leaving every window, or
// entering a widget hosted in a child window, ends the tracking window's hover with one
// WM_MOUSELEAVE; a press the hosted widget handles itself activates its top-level window.
TEST(HeadlessDriver, DisplayCrossingsEndTrackingAndWidgetPressesActivate) {
    TestWindows t;
    HWND a = t.Create(100, 100, 300, 200);
    HWND child = t.Create(100, 50, 100, 100, WS_CHILD | WS_VISIBLE, 0, a);
    HWND b = t.Create(500, 100, 200, 200);
    ShowWindow(a, SW_SHOWNORMAL);
    ShowWindow(b, SW_SHOWNORMAL);
    CHeadlessDriver::PumpUntilIdle();
    ASSERT_EQ(GetForegroundWindow(), b);
    struct Case {
        const char* what;
        std::function<void()> report;
        UINT leaves;
    };
    Case cases[] = {
        {"left to the desktop", [] { ZemInputPointerLeft(); }, 1},
        {"into the hosted widget", [&] { ZemInputPointerOver(child); }, 1},
        {"over the tracking window itself", [&] { ZemInputPointerOver(a); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHeadlessDriver::MoveMouse(120, 120);
        CHeadlessDriver::PumpUntilIdle();
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a, 0};
        ASSERT_TRUE(TrackMouseEvent(&track));
        t.ClearLog();
        c.report();
        c.report();  // reported twice, left once
        CHeadlessDriver::PumpUntilIdle();
        auto leaves = t.Log({WM_MOUSELEAVE});
        EXPECT_EQ(leaves.size(), c.leaves);
        for (const auto& m : leaves) EXPECT_EQ(m.hwnd, a);
        track.dwFlags = TME_LEAVE | TME_CANCEL;
        TrackMouseEvent(&track);
    }
    ZemInputPressInWidget(child, CMouseButton::kLeft);
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_TRUE(t.Log({WM_LBUTTONDOWN}).empty());  // the widget had the click itself
}

// A jump: the pointer's move into a window and the display's report that it has left (or gone
// into the hosted widget) both come before the window answers the move by asking for its
// leave. The window learns at once that the pointer is not on it, as after a slow move; a move
// back in makes it the window under the pointer again.
TEST(HeadlessDriver, TrackingAskedForAfterTheDisplaySaysThePointerLeftEndsAtOnce) {
    TestWindows t;
    HWND a = t.Create(100, 100, 300, 200);
    HWND child = t.Create(100, 50, 100, 100, WS_CHILD | WS_VISIBLE, 0, a);
    ShowWindow(a, SW_SHOWNORMAL);
    CHeadlessDriver::PumpUntilIdle();
    struct Case {
        const char* what;
        std::function<void()> report;
        HWND asks;
        UINT leaves;
    };
    Case cases[] = {
        {"left to the desktop", [] { ZemInputPointerLeft(); }, a, 1},
        {"into the hosted widget", [&] { ZemInputPointerOver(child); }, a, 1},
        {"into the hosted widget, which asks", [&] { ZemInputPointerOver(child); }, child, 0},
        {"moved back in",
         [] {
             ZemInputPointerLeft();
             CHeadlessDriver::MoveMouse(130, 130);
         },
         a, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHeadlessDriver::MoveMouse(120, 120);
        c.report();
        t.ClearLog();
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, c.asks, 0};
        ASSERT_TRUE(TrackMouseEvent(&track));
        CHeadlessDriver::PumpUntilIdle();
        EXPECT_EQ(t.Log({WM_MOUSELEAVE}).size(), c.leaves);
        track.dwFlags = TME_LEAVE | TME_CANCEL;
        TrackMouseEvent(&track);
        ZemInputPointerLeft();
        CHeadlessDriver::PumpUntilIdle();
    }
}

TEST(HeadlessDriver, KeysReachTheFocusWindowAndGetKeyStateFollowsTheQueue) {
    TestWindows t;
    HWND w = t.Create(0, 0, 100, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), w);
    bool controlSeen = false;
    t.hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (msg == WM_KEYDOWN && wParam == 'C') controlSeen = GetKeyState(VK_CONTROL) < 0;
        return false;
    };
    CHeadlessDriver::Key(VK_CONTROL, true);
    CHeadlessDriver::PressKey('C');
    CHeadlessDriver::Key(VK_CONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);  // nothing retrieved yet
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_TRUE(controlSeen);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    CHeadlessDriver::PressKey('A');
    CHeadlessDriver::PumpUntilIdle();
    auto chars = t.Log({WM_CHAR});
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 3u);  // Ctrl+C
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('a'));
}

TEST(HeadlessDriver, ShellRequestsAreRecordedNotRun) {
    TestWindows t;
    EXPECT_LE(reinterpret_cast<intptr_t>(
                  ShellExecuteW(nullptr, L"open", L"iexplore", L"http://x/", nullptr, SW_SHOW)),
              32);
    EXPECT_GT(reinterpret_cast<intptr_t>(
                  ShellExecuteW(nullptr, L"open", L"http://x/", nullptr, nullptr, SW_SHOW)),
              32);
    auto opens = CHeadlessDriver::ShellOpens();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1], L"http://x/");
}

}  // namespace

namespace {

// The colour key applies to a window as composed with its children: an embedded child over
// key-coloured pixels is solid for the mouse, the key-coloured pixels around it are holes.
TEST(HeadlessDriver, ChildrenOfAColourKeyedWindowAreNotHoles) {
    TestWindows t;
    t.paintColor = RGB(255, 128, 255);  // the whole parent in the key colour
    HWND below = t.Create(0, 0, 200, 200);
    HWND keyed = t.Create(0, 0, 200, 200, WS_POPUP, WS_EX_LAYERED);
    SetLayeredWindowAttributes(keyed, RGB(255, 128, 255), 0, LWA_COLORKEY);
    ShowWindow(below, SW_SHOWNA);
    ShowWindow(keyed, SW_SHOWNA);
    HWND child = t.Create(50, 50, 60, 40, WS_CHILD | WS_VISIBLE, 0, keyed);
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_EQ(child, WindowFromPoint(POINT{60, 60}));
    EXPECT_EQ(below, WindowFromPoint(POINT{20, 20}));
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(below, WindowFromPoint(POINT{60, 60}));
}

}  // namespace
