// The backdrop: its window, its picture, its placement steps, and how it keeps the login
// window with it and hands a close request to the login window's question.
#include <gtest/gtest.h>

#include "app/global_module.h"
#include "tests/unit/app/test_launcher_module.h"
#include "app/launcher_main.h"
#include "app/messages.h"
#include "forms/form_back.h"
#include "tests/common/skin_geometry.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

class FormBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDesktopInit();
        PrepareLauncherModule(global);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    void TearDown() override {
        for (HWND hwnd : {global.m_formBack.GetHwnd(), global.m_formLogin.GetHwnd()})
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void InitPair() {
        global.m_formBack.SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(global.m_formBack.Init());
        ASSERT_TRUE(global.m_formLogin.CreateHiddenWindow());
    }
    static RECT WindowRect(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    static DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)); }
    CGlobalModule global;
    RECT work = {};
};

TEST_F(FormBackTest, InitMakesALayeredCaptionlessWindowAtTheScreenOrigin) {
    InitPair();
    HWND back = global.m_formBack.GetHwnd();
    const DWORD style = static_cast<DWORD>(GetWindowLongW(back, GWL_STYLE));
    EXPECT_EQ(0u, style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_EQ(static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX), style & (WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_TRUE((ExStyle(back) & WS_EX_LAYERED) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_TOPMOST);
    const RECT r = WindowRect(back);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(skin::kPairWidth, r.right - r.left);
    EXPECT_EQ(skin::kPairHeight, r.bottom - r.top);
}

TEST_F(FormBackTest, TopMostOneKeepsTheBackdropOnTopAndOtherValuesDoNot) {
    for (int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        CGlobalModule local;  // the current module while it lives
        local.m_hInstance = global.m_hInstance;
        wcscpy(local.m_szTitle, global.m_szTitle);
        wcscpy(local.m_szWindowClass, global.m_szWindowClass);
        local.m_nTopMost = setting;
        local.m_formBack.SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(local.m_formBack.Init());
        HWND back = local.m_formBack.GetHwnd();
        // The band is taken by the placement steps (a style bit alone does not move a window
        // into it).
        ShowOffscreen(local.m_formBack);
        EXPECT_EQ(setting == 1, (ExStyle(back) & WS_EX_TOPMOST) != 0);
        CenterAndShow(local.m_formBack, false);
        EXPECT_EQ(setting == 1, (ExStyle(back) & WS_EX_TOPMOST) != 0);
        DestroyWindow(back);
    }
}

TEST_F(FormBackTest, OffscreenThenCentredWithTheTaskbarButton) {
    InitPair();
    HWND back = global.m_formBack.GetHwnd();
    ShowOffscreen(global.m_formBack);
    EXPECT_TRUE(IsWindowVisible(back));
    EXPECT_EQ(-2000, WindowRect(back).left);
    EXPECT_EQ(-2000, WindowRect(back).top);
    EXPECT_TRUE((ExStyle(back) & WS_EX_TOOLWINDOW) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_APPWINDOW);

    CenterAndShow(global.m_formBack, false);
    EXPECT_EQ(skin::Centred(work.right, skin::kPairWidth), WindowRect(back).left);
    EXPECT_EQ(skin::Centred(work.bottom, skin::kPairHeight), WindowRect(back).top);
    EXPECT_TRUE((ExStyle(back) & WS_EX_APPWINDOW) != 0);
    EXPECT_EQ(0u, ExStyle(back) & WS_EX_TOOLWINDOW);

    SetWindowPos(back, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CenterAndShow(global.m_formBack, true);
    EXPECT_EQ(10, WindowRect(back).left);
    EXPECT_EQ(20, WindowRect(back).top);
}

TEST_F(FormBackTest, MovingTheBackdropTakesTheLoginWindowAlong) {
    InitPair();
    HWND back = global.m_formBack.GetHwnd();
    HWND login = global.m_formLogin.GetHwnd();
    ShowOffscreen(global.m_formBack);
    SetWindowPos(back, nullptr, 140, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TestPump(50);
    EXPECT_EQ(140, WindowRect(login).left);
    EXPECT_EQ(60, WindowRect(login).top);
}

TEST_F(FormBackTest, ClosingTheBackdropAsksTheLoginWindowsQuestion) {
    InitPair();
    HWND back = global.m_formBack.GetHwnd();
    TestAnswerNextMessageBox(IDNO);
    EXPECT_EQ(0, SendMessageW(back, WM_CLOSE, 0, 0));
    EXPECT_EQ(std::wstring(L"此操作将退出游戏，是否继续？"), TestLastMessageBox().text);
    EXPECT_TRUE(IsWindow(back));
    EXPECT_TRUE(IsWindow(global.m_formLogin.GetHwnd()));

    TestAnswerNextMessageBox(IDYES);
    SendMessageW(back, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(global.m_formLogin.GetHwnd()));
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

}  // namespace
