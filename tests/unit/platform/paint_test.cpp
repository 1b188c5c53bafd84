// Painting: invalidation leads to erase then paint of the invalid box, UpdateWindow and
// RedrawWindow(RDW_UPDATENOW) paint before they return, a hidden window is never painted.
#include <gtest/gtest.h>

#include "tests/unit/platform/test_window.h"

namespace {

TEST(Paint, InvalidatedBoxIsErasedThenPaintedOnceBeforeUpdateWindowReturns) {
    TestWindows t;
    HWND w = t.Create(100, 100, 120, 90);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    // Uses up the painting caused by showing the window, so that later counts come from the test's
    // own invalidation.
    TestWindows::PumpIdle();
    RECT painted{};
    // Reads the box on WM_PAINT before the normal handling runs, because BeginPaint empties the
    // update region. FALSE keeps GetUpdateRect from sending an erase of its own, and returning
    // false lets the usual painting follow.
    t.hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (hwnd == w && msg == WM_PAINT) GetUpdateRect(hwnd, &painted, FALSE);
        return false;
    };
    t.ClearLog();
    t.paints = 0;
    RECT r{10, 20, 30, 40};
    InvalidateRect(w, &r, TRUE);
    EXPECT_EQ(t.paints, 0);
    UpdateWindow(w);
    EXPECT_EQ(t.paints, 1);
    auto log = t.Log({WM_PAINT, WM_ERASEBKGND});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_ERASEBKGND));  // from BeginPaint
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 20);
    EXPECT_EQ(painted.right, 30);
    EXPECT_EQ(painted.bottom, 40);
    UpdateWindow(w);  // nothing left to paint
    EXPECT_EQ(t.paints, 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // RDW_UPDATENOW does the work of the separate UpdateWindow call above, so the count rises
    // without a pump.
    RedrawWindow(w, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(t.paints, 2);
}

TEST(Paint, QueuedPaintComesFromTheLoopAndHiddenWindowsGetNone) {
    TestWindows t;
    HWND w = t.Create(100, 100, 50, 50);
    // The window has not been shown yet, so this invalidation must not produce a WM_PAINT.
    InvalidateRect(w, nullptr, TRUE);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ShowWindow(w, SW_SHOWNORMAL);
    ASSERT_TRUE(PeekMessageW(&msg, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    // PM_REMOVE does not take a WM_PAINT away while the update region remains; painting during
    // this dispatch is what makes the next peek come back empty.
    DispatchMessageW(&msg);
    EXPECT_FALSE(PeekMessageW(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

}  // namespace
