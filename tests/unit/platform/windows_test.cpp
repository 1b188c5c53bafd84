// Window life and placement: message order for show, activation, move, close and destroy;
// styles as the launcher computes them; z-order with the topmost band; the work area.
#include <gtest/gtest.h>

#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/platform/test_window.h"

namespace {

std::vector<UINT> Kinds(const std::vector<LoggedMessage>& log) {
    std::vector<UINT> out;
    for (const auto& m : log) out.push_back(m.msg);
    return out;
}

TEST(Windows, ShowingActivatesAfterWmShowwindowAndHidingActivatesTheNext) {
    TestWindows t;
    HWND a = t.Create(100, 100, 200, 150);
    HWND b = t.Create(150, 150, 200, 150);
    ShowWindow(a, SW_SHOWNORMAL);
    EXPECT_EQ(GetForegroundWindow(), a);
    t.ClearLog();
    ShowWindow(b, SW_SHOWNORMAL);
    // Three messages are expected: b is told it is being shown, then a loses the activation, then
    // b gains it. The lParam of each WM_ACTIVATE names the other window of the pair.
    auto log = t.Log({WM_SHOWWINDOW, WM_ACTIVATE});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].hwnd, b);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_SHOWWINDOW));
    EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(log[1].hwnd, a);
    // The low word holds the activation state; the high word tells whether the window is
    // minimised, so it is left out of the comparison.
    EXPECT_EQ(LOWORD(log[1].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(log[1].lParam), b);
    EXPECT_EQ(log[2].hwnd, b);
    EXPECT_EQ(LOWORD(log[2].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(log[2].lParam), a);
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetActiveWindow(), b);

    // SW_SHOWNA on a visible window activates nothing; SW_SHOW on it sends nothing at all.
    t.ClearLog();
    ShowWindow(a, SW_SHOWNA);
    ShowWindow(b, SW_SHOW);
    EXPECT_TRUE(t.Log({WM_ACTIVATE}).empty());
    EXPECT_EQ(GetForegroundWindow(), b);

    t.ClearLog();
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded. Hiding the active window hands the activation to a, the other visible window.
    EXPECT_TRUE(ShowWindow(b, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_FALSE(ShowWindow(b, SW_HIDE));  // already hidden: reports it was not visible
}

// A window that answers WM_ACTIVATE itself (no default handling) still takes the keyboard
// focus from the window that was active before, whether it is activated by the program or by
// a click.
TEST(Windows, ActivatingAWindowThatHandlesWmActivateItselfMovesTheFocusToIt) {
    TestWindows t;
    HWND a = t.Create(100, 100, 200, 150);
    HWND b = t.Create(400, 100, 200, 150);
    t.hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        // DefWindowProcW is what normally sets the focus on WM_ACTIVATE. The hook keeps the
        // message from it for b alone, so a still gets the default handling.
        if (hwnd != b || msg != WM_ACTIVATE) return false;
        *r = 0;
        return true;
    };
    ShowWindow(a, SW_SHOWNORMAL);
    // Shown without activation, so the focus starts out on a and the later calls have something to
    // move.
    ShowWindow(b, SW_SHOWNOACTIVATE);
    UpdateWindow(a);
    UpdateWindow(b);
    TestPump(50);
    ASSERT_EQ(GetFocus(), a);
    SetForegroundWindow(b);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // The focus goes back to a first; otherwise the checks after the click would pass on the
    // result of the earlier call.
    SetForegroundWindow(a);
    ASSERT_EQ(GetFocus(), a);
    // The point is inside b, which covers x from 400 to 599 and y from 100 to 249, and clear of a,
    // which ends before x = 300.
    TestClick(500, 170);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

TEST(Windows, CloseDestroysParentBeforeChildAndFreesChildFirst) {
    TestWindows t;
    HWND parent = t.Create(100, 100, 200, 150);
    HWND child = t.Create(10, 10, 50, 50, WS_CHILD | WS_VISIBLE, 0, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(IsChild(parent, child));
    EXPECT_EQ(GetParent(child), parent);
    ShowWindow(parent, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(child));
    t.ClearLog();
    // DefWindowProcW answers WM_CLOSE by destroying the window, and SendMessageW returns only
    // after that, so the log is complete without pumping.
    SendMessageW(parent, WM_CLOSE, 0, 0);
    auto log = t.Log({WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
    // One WM_CLOSE, for the parent only, then two messages for each window: WM_DESTROY goes from
    // parent to child, WM_NCDESTROY from child to parent.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(log[1].hwnd, parent);
    EXPECT_EQ(log[2].msg, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(log[2].hwnd, child);
    EXPECT_EQ(log[3].msg, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(log[3].hwnd, child);
    EXPECT_EQ(log[4].msg, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(log[4].hwnd, parent);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST(Windows, CreationSendsCreateSizeMoveAndAddsClipSiblings) {
    TestWindows t;
    HWND w = t.Create(30, 40, 120, 80);
    // These are sent while the window is being created, so no pumping is needed. WM_SHOWWINDOW is
    // in the filter to prove that it does not come: the window starts hidden.
    auto log = t.Log({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
    EXPECT_EQ(Kinds(log), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // WM_SIZE carries the client size, width in the low word and height in the high word. A pop-up
    // without a border has a client area as large as the window.
    EXPECT_EQ(log[2].lParam, MAKELPARAM(120, 80));
    EXPECT_EQ(log[3].lParam, MAKELPARAM(30, 40));
    EXPECT_FALSE(IsWindowVisible(w));
    // The style arithmetic of the launcher's forms.
    DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
    EXPECT_EQ(style, 0x84000000u);  // WS_POPUP | WS_CLIPSIBLINGS
    // The mask turns 0x84000000 into 0x04000000, dropping WS_POPUP and keeping WS_CLIPSIBLINGS;
    // the OR then adds WS_SYSMENU and WS_MINIMIZEBOX, which gives 0x040A0000.
    SetWindowLongW(w, GWL_STYLE, static_cast<LONG>((style & 0x7F30FF7F) | 0x000A0000));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), 0x040A0000u);
    DWORD ex = static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE));
    EXPECT_EQ(ex, 0u);
    // WS_EX_TOOLWINDOW is among the bits that the mask clears, so it has to be added after the
    // mask, not before.
    SetWindowLongW(w, GWL_EXSTYLE,
                   static_cast<LONG>((ex & ~0x181u) | WS_EX_LAYERED | WS_EX_TOOLWINDOW));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE)),
              static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOOLWINDOW));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 80);
}

TEST(Windows, MovesSendWmMoveOnlyWhenThePositionChanges) {
    TestWindows t;
    HWND w = t.Create(10, 10, 100, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    t.ClearLog();
    // With SWP_NOSIZE the two zeros for the size are ignored, so only WM_MOVE is due.
    SetWindowPos(w, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto moves = t.Log({WM_MOVE, WM_SIZE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].msg, static_cast<UINT>(WM_MOVE));
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(60, 70));
    t.ClearLog();
    SetWindowPos(w, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(t.Log({WM_MOVE, WM_SIZE}).empty());
    MoveWindow(w, 5, 6, 30, 40, TRUE);
    EXPECT_EQ(Kinds(t.Log({WM_MOVE, WM_SIZE})), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    // Without a border the client origin is the window's corner (5, 6), so the client point (1, 2)
    // is (6, 8) on the screen.
    POINT p{1, 2};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 8);
    ScreenToClient(w, &p);
    EXPECT_EQ(p.x, 1);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 5);
    // Top 6 plus height 40.
    EXPECT_EQ(r.bottom, 46);
}

TEST(Windows, ZOrderKeepsTheTopmostBandAboveAndNullInsertAfterRaises) {
    TestWindows t;
    HWND low = t.Create(100, 100, 200, 200);
    HWND high = t.Create(100, 100, 200, 200);
    HWND pinned = t.Create(150, 150, 200, 200);
    SetWindowPos(pinned, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // HWND_TOP raises a window only within its own band. Showing low and then high leaves high
    // above low, and both below pinned.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    TestWindows::PumpIdle();
    EXPECT_NE(GetWindowLongW(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The point (200, 200) lies in all three windows, while (120, 120) misses pinned, which starts
    // at 150. The second point therefore shows the order of the two normal windows.
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), pinned);  // above a later HWND_TOP
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), high);
    // Null insert-after is HWND_TOP: a move that passes it raises the window.
    SetWindowPos(low, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), low);
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), pinned);
    // Topmost is not changed through the extended style.
    SetWindowLongW(low, GWL_EXSTYLE, GetWindowLongW(low, GWL_EXSTYLE) | WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowLongW(low, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    SetWindowPos(pinned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLongW(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Leaving the topmost band puts pinned above the other normal windows, so low has to be raised
    // once more before it can win the shared point.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), low);
}

TEST(Windows, CentringInTheWorkAreaUsesItsRightAndBottomOnly) {
    TestWindows t;
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_GT(work.right, work.left);
    EXPECT_GT(work.bottom, work.top);
    HWND w = t.Create(0, 0, 301, 201);
    RECT client;
    GetClientRect(w, &client);
    // The left and top of the work area play no part. Integer division drops the half pixel of the
    // odd sizes: with a right edge of 1920, x is (1920 - 301) / 2 = 809.
    int x = (work.right - client.right) / 2, y = (work.bottom - client.bottom) / 2;
    SetWindowPos(w, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetForegroundWindow(), w);  // shown without SWP_NOACTIVATE
}

TEST(Windows, AFollowerTracksWmMoveThroughMinimiseAndRestore) {
    TestWindows t;
    HWND back = t.Create(200, 150, 300, 200);
    HWND front = t.Create(0, 0, 300, 200);
    t.hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        // Messages of front pass straight through, so the SetWindowPos below does not start the
        // hook's work again.
        if (hwnd != back || (msg != WM_MOVE && msg != WM_ACTIVATE)) return false;
        POINT p{0, 0};
        ClientToScreen(back, &p);
        // A null insert-after without SWP_NOZORDER also raises front above back. SWP_NOACTIVATE
        // matters: activating front would take the activation from back and send it another
        // WM_ACTIVATE.
        SetWindowPos(front, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        *r = 0;
        return true;
    };
    ShowWindow(front, SW_SHOWNA);
    // The hook was set after both windows were created, so front is still at (0, 0); it is a
    // message sent while back is being shown that brings it to (200, 150).
    ShowWindow(back, SW_SHOWNORMAL);
    TestWindows::PumpIdle();
    RECT rb, rf;
    GetWindowRect(front, &rf);
    EXPECT_EQ(rf.left, 200);
    EXPECT_EQ(rf.top, 150);
    ShowWindow(back, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(back));
    // Where a minimised window is parked is up to the system, so front is compared with the place
    // that back reports, not with fixed numbers.
    POINT p{0, 0};
    ClientToScreen(back, &p);
    GetWindowRect(front, &rf);
    EXPECT_EQ(rf.left, p.x);
    EXPECT_EQ(rf.top, p.y);
    ShowWindow(back, SW_RESTORE);
    EXPECT_FALSE(IsIconic(back));
    GetWindowRect(back, &rb);
    GetWindowRect(front, &rf);
    EXPECT_EQ(rb.left, 200);
    EXPECT_EQ(rf.left, 200);
    EXPECT_EQ(rf.top, 150);
}

}  // namespace
