// Input routing at screen points: the window under the point gets the click, a colour-key
// hole passes it to the window below, hover and leave are reported once armed, and a double
// click arrives as WM_LBUTTONDBLCLK for a class with CS_DBLCLKS.
#include <gtest/gtest.h>

#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/platform/test_window.h"

namespace {

const COLORREF kKey = RGB(255, 128, 255);

// Clicks on a key-coloured pixel falling through to the window below are checked in the
// headless driver tests only: Wine 8 routes such clicks to the layered window itself, unlike
// the documented Windows behaviour the launcher's login window relies on.
TEST(Input, ClicksGoToTheTopWindowUnderThePointAndActivateIt) {
    TestWindows t;
    HWND below = t.Create(100, 100, 300, 200);
    HWND above = t.Create(150, 120, 200, 150, WS_POPUP, WS_EX_LAYERED);
    t.hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (hwnd != above || msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH key = CreateSolidBrush(kKey), blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT left{0, 0, 100, 150}, right{100, 0, 200, 150};
        FillRect(dc, &left, key);
        FillRect(dc, &right, blue);
        DeleteObject(key);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        *r = 0;
        return true;
    };
    ASSERT_TRUE(SetLayeredWindowAttributes(above, kKey, 0, LWA_COLORKEY));
    ShowWindow(below, SW_SHOWNORMAL);
    ShowWindow(above, SW_SHOWNORMAL);
    UpdateWindow(below);
    UpdateWindow(above);
    TestPump(100);
    EXPECT_EQ(WindowFromPoint(POINT{300, 200}), above);
    t.ClearLog();
    TestClick(300, 200);  // the blue part of the upper window
    TestClick(120, 110);  // only the lower window is there; the click activates it
    auto downs = t.Log({WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, above);
    EXPECT_EQ(MousePoint(downs[0].lParam).x, 150);
    EXPECT_EQ(MousePoint(downs[0].lParam).y, 80);
    EXPECT_EQ(downs[1].hwnd, below);
    EXPECT_EQ(MousePoint(downs[1].lParam).x, 20);
    EXPECT_EQ(MousePoint(downs[1].lParam).y, 10);
    EXPECT_EQ(GetForegroundWindow(), below);
    EXPECT_EQ(t.Log({WM_LBUTTONUP}).size(), 2u);
}

TEST(Input, HoverAndLeaveArriveOnceTrackingIsArmed) {
    TestWindows t;
    HWND w = t.Create(100, 100, 200, 200);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    TestMoveMouse(150, 160);
    TestPump(50);
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, w, 100};
    ASSERT_TRUE(TrackMouseEvent(&track));
    t.ClearLog();
    TestPump(600);
    auto hovers = t.Log({WM_MOUSEHOVER});
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(MousePoint(hovers[0].lParam).x, 50);
    EXPECT_EQ(MousePoint(hovers[0].lParam).y, 60);
    EXPECT_TRUE(t.Log({WM_MOUSELEAVE}).empty());
    TestMoveMouse(500, 500);
    TestPump(300);
    EXPECT_EQ(t.Log({WM_MOUSELEAVE}).size(), 1u);
    EXPECT_EQ(t.Log({WM_MOUSEHOVER}).size(), 1u);
}

TEST(Input, SecondQuickClickIsADoubleClick) {
    TestWindows t;
    HWND w = t.Create(100, 100, 200, 200);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    TestPump(50);
    t.ClearLog();
    TestClick(150, 150);
    TestClick(150, 150);
    std::vector<UINT> kinds;
    for (const auto& m : t.Log({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})) {
        EXPECT_EQ(m.hwnd, w);
        kinds.push_back(m.msg);
    }
    EXPECT_EQ(kinds,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

}  // namespace
