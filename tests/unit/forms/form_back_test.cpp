// The backdrop: its window, its picture, its placement steps, and how it keeps the login
// window with it and hands a close request to the login window's question.
#include <gtest/gtest.h>

#include "app/global_module.h"
#include "app/launcher_main.h"
#include "forms/form_back.h"
#include "forms/messages.h"
#include "tests/common/skin_geometry.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

// The module owns both forms, while each test makes the windows it needs, mostly through InitPair.
// The placement tests compare against work, read once in SetUp.
class FormBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDesktopInit();
        PrepareLauncherModule(global);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    void TearDown() override {
        // A test may have closed one of these windows already, or never made it, so each handle is
        // checked first.
        for (HWND hwnd : {global.FormBack().GetHwnd(), global.FormLogin().GetHwnd()})
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        MSG msg;
        // Empties the thread's queue, so that a WM_QUIT or a late message from one test does not
        // reach the next.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Makes both windows but shows neither: the backdrop gets its rectangle before Init, and the
    // first test reads that place and size back from the window.
    void InitPair() {
        global.FormBack().SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(global.FormBack().Init());
        ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
    }
    static RECT WindowRect(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    static DWORD ExStyle(HWND hwnd) {
        return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    }
    CGlobalModule global;
    RECT work = {};
};

TEST_F(FormBackTest, InitMakesALayeredCaptionlessWindowAtTheScreenOrigin) {
    InitPair();
    HWND back = global.FormBack().GetHwnd();
    const DWORD style = static_cast<DWORD>(GetWindowLongW(back, GWL_STYLE));
    // The mask must come out as zero, so not one of these bits may be set. WS_CAPTION includes
    // WS_BORDER, which rules out a thin border too.
    EXPECT_EQ(0u, style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX));
    // Comparing with the whole mask requires both bits; a test for non-zero would pass with one of
    // them.
    EXPECT_EQ(static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX),
              style & (WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_TRUE((ExStyle(back) & WS_EX_LAYERED) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_TOPMOST);
    const RECT r = WindowRect(back);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(skin::kPairWidth, r.right - r.left);
    EXPECT_EQ(skin::kPairHeight, r.bottom - r.top);
}

TEST_F(FormBackTest, TopMostOneKeepsTheBackdropOnTopAndOtherValuesDoNot) {
    // The 2 shows that only the exact value 1 counts, not any non-zero setting.
    for (int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        CGlobalModule local;  // the current module while it lives
        local.SetWindowIdentity(global.Instance(), global.Title(), global.WindowClass());
        local.SettingsForTesting().m_nTopMost = setting;
        local.FormBack().SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(local.FormBack().Init());
        HWND back = local.FormBack().GetHwnd();
        // The band is taken by the placement steps (a style bit alone does not move a window
        // into it).
        ShowOffscreen(local.FormBack(), local);
        EXPECT_EQ(setting == 1, (ExStyle(back) & WS_EX_TOPMOST) != 0);
        CenterAndShow(local.FormBack(), local, false);
        EXPECT_EQ(setting == 1, (ExStyle(back) & WS_EX_TOPMOST) != 0);
        // TearDown knows only the fixture's own windows, so this one is destroyed here, while the
        // form and module behind it still exist.
        DestroyWindow(back);
    }
}

TEST_F(FormBackTest, OffscreenThenCentredWithTheTaskbarButton) {
    InitPair();
    HWND back = global.FormBack().GetHwnd();
    ShowOffscreen(global.FormBack(), global);
    EXPECT_TRUE(IsWindowVisible(back));
    // The window is visible to the system but far outside the work area, and the tool window style
    // keeps it off the taskbar until it is centred.
    EXPECT_EQ(-2000, WindowRect(back).left);
    EXPECT_EQ(-2000, WindowRect(back).top);
    EXPECT_TRUE((ExStyle(back) & WS_EX_TOOLWINDOW) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_APPWINDOW);

    CenterAndShow(global.FormBack(), global, false);
    // The work area's right and bottom serve as its width and height here, so the expected place
    // relies on an area that starts at 0, 0.
    EXPECT_EQ(skin::Centred(work.right, skin::kPairWidth), WindowRect(back).left);
    EXPECT_EQ(skin::Centred(work.bottom, skin::kPairHeight), WindowRect(back).top);
    EXPECT_TRUE((ExStyle(back) & WS_EX_APPWINDOW) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_TOOLWINDOW);

    // With true as the last argument the window keeps its place: moved to 10, 20 first, it must
    // still be there and not back in the centre.
    SetWindowPos(back, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CenterAndShow(global.FormBack(), global, true);
    EXPECT_EQ(10, WindowRect(back).left);
    EXPECT_EQ(20, WindowRect(back).top);
}

TEST_F(FormBackTest, MovingTheBackdropTakesTheLoginWindowAlong) {
    InitPair();
    HWND back = global.FormBack().GetHwnd();
    HWND login = global.FormLogin().GetHwnd();
    ShowOffscreen(global.FormBack(), global);
    // SWP_NOSIZE makes the two zeros for the size ignored. The login window must end with the same
    // top left corner, 140, 60, not merely move by the same distance.
    SetWindowPos(back, nullptr, 140, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TestPump(50);
    EXPECT_EQ(140, WindowRect(login).left);
    EXPECT_EQ(60, WindowRect(login).top);
}

TEST_F(FormBackTest, ClosingTheBackdropAsksTheLoginWindowsQuestion) {
    InitPair();
    HWND back = global.FormBack().GetHwnd();
    // The answer is set beforehand because SendMessageW returns only after the question has been
    // asked and answered.
    TestAnswerNextMessageBox(IDNO);
    // Zero means the message was handled. After a no, both windows must still exist.
    EXPECT_EQ(0, SendMessageW(back, WM_CLOSE, 0, 0));
    EXPECT_EQ(std::wstring(L"此操作将退出游戏，是否继续？"), TestLastMessageBox().text);
    EXPECT_TRUE(IsWindow(back));
    EXPECT_TRUE(IsWindow(global.FormLogin().GetHwnd()));

    TestAnswerNextMessageBox(IDYES);
    SendMessageW(back, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(global.FormLogin().GetHwnd()));
    // PeekMessageW returns true for WM_QUIT as for other messages, unlike GetMessageW, so the loop
    // empties the queue and remembers whether a quit was among them.
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

// The foreground window when it is one of this process's. Under Wine the suites running beside
// this one share the desktop, and one of them may take the foreground in between.
HWND OwnForegroundWindow() {
    // There may be no foreground window at all; process then stays 0, which is not this process's
    // id, and the result is null.
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId() ? foreground : nullptr;
}

// The taskbar's restore activates the backdrop, and its close asks the login window's
// question: both end with the login window, where the player types, in the foreground.
TEST_F(FormBackTest, ARestoreAndTheCloseQuestionLeaveTheLoginWindowInTheForeground) {
    InitPair();
    HWND back = global.FormBack().GetHwnd();
    HWND login = global.FormLogin().GetHwnd();
    CenterAndShow(global.FormBack(), global, false);
    ShowWindow(login, SW_SHOWNORMAL);
    ShowWindow(back, SW_MINIMIZE);
    TestPump(50);
    ASSERT_TRUE(IsIconic(back));
    // Sent as the system command, so the restore goes through the window's own handling, which a
    // plain ShowWindow would pass by.
    SendMessageW(back, WM_SYSCOMMAND, SC_RESTORE, 0);
    TestPump(50);
    EXPECT_FALSE(IsIconic(back));
    // A null result means the foreground is not ours to judge, so the check is left out and the
    // test goes on.
    if (HWND foreground = OwnForegroundWindow()) {
        EXPECT_EQ(login, foreground);
    }

    // The restore left the login window in front. Putting the backdrop there first makes the last
    // check prove that the close question itself brings the login window back.
    SetForegroundWindow(back);
    TestPump(50);
    if (OwnForegroundWindow() != back) GTEST_SKIP() << "another program took the foreground";
    TestAnswerNextMessageBox(IDNO);
    SendMessageW(back, WM_CLOSE, 0, 0);
    TestPump(50);
    EXPECT_EQ(std::wstring(L"此操作将退出游戏，是否继续？"), TestLastMessageBox().text);
    if (HWND foreground = OwnForegroundWindow()) {
        EXPECT_EQ(login, foreground);
    }
}

}  // namespace
