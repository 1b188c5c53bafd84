// The placement arithmetic shared by every launcher window, and the monitor queries it sits on
// (the real system's under Wine, the subset's on Linux).
#include <gtest/gtest.h>

#include "ui/window_placement.h"

namespace {

struct PlacementCase {
    const char* name;
    RECT work;
    int width, height;
    RECT keep;
    POINT expected;
};

// The login pair is 1266 x 814 with its close button at (1115, 57)-(1148, 89) and minimise
// button left of it.
constexpr RECT kPairButtons = {1087, 57, 1148, 107};

TEST(WindowPlacementTest, CentresInTheWorkAreaAndKeepsTheCloseButtonInSight) {
    const PlacementCase cases[] = {
        {"fits", {0, 0, 1600, 860}, 1266, 814, kPairButtons, {167, 23}},
        {"top panel", {0, 40, 1600, 900}, 1266, 814, kPairButtons, {167, 63}},
        {"left panel", {64, 0, 1600, 900}, 1266, 814, kPairButtons, {199, 43}},
        {"monitor at negative x", {-1600, 0, 0, 860}, 1266, 814, kPairButtons, {-1433, 23}},
        {"monitor not at the origin",
         {1600, 30, 3200, 900},
         800,
         500,
         {799, 0, 800, 1},
         {2000, 215}},
        // Too wide: centring would start at -121 and cut 3 px of the close button.
        {"1024 wide", {0, 0, 1024, 768}, 1266, 814, kPairButtons, {-124, 0}},
        // Too high: centring would start 43 px above the work area.
        {"1366x768 bottom panel", {0, 0, 1366, 728}, 1266, 814, kPairButtons, {50, 0}},
        {"too high under a top panel", {0, 32, 1366, 768}, 1266, 814, kPairButtons, {50, 32}},
        // Narrower than the buttons: the close button's right edge stays.
        {"narrower than the buttons", {0, 0, 40, 600}, 1266, 814, kPairButtons, {-1108, 0}},
        {"default keeps the top-right corner",
         {100, 0, 900, 600},
         1000,
         400,
         {999, 0, 1000, 1},
         {-100, 100}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT at = CentredPlacement(c.work, c.width, c.height, c.keep);
        EXPECT_EQ(c.expected.x, at.x);
        EXPECT_EQ(c.expected.y, at.y);
    }
    const POINT corner = CentredPlacement(RECT{100, 0, 900, 600}, 1000, 400);
    EXPECT_EQ(-100, corner.x);
    EXPECT_EQ(100, corner.y);
}

TEST(WindowPlacementTest, WorkAreasComeFromTheMonitorOfThePointerAndOfTheWindow) {
    POINT pointer = {};
    ASSERT_TRUE(GetCursorPos(&pointer));
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT atPointer = WorkAreaAtPointer();
    EXPECT_EQ(info.rcWork.left, atPointer.left);
    EXPECT_EQ(info.rcWork.top, atPointer.top);
    EXPECT_EQ(info.rcWork.right, atPointer.right);
    EXPECT_EQ(info.rcWork.bottom, atPointer.bottom);

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZemPlacementTest";
    RegisterClassExW(&wc);
    HWND hwnd =
        CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, info.rcWork.left + 5,
                        info.rcWork.top + 5, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    const RECT ofWindow = WorkAreaOfWindow(hwnd);
    EXPECT_EQ(info.rcWork.left, ofWindow.left);
    EXPECT_EQ(info.rcWork.top, ofWindow.top);
    EXPECT_EQ(info.rcWork.right, ofWindow.right);
    EXPECT_EQ(info.rcWork.bottom, ofWindow.bottom);
    DestroyWindow(hwnd);
}

}  // namespace
