// The game window: its strip layout, the maximise/restore toggle and its picture, the close
// question, and hiding to the notification area.
#include <gtest/gtest.h>

#include "app/global_module.h"
#include "app/launcher_main.h"
#include "browser/engine_choice.h"
#include "forms/messages.h"
#include "res/resource.h"
#include "settings/endpoints.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

// Each test gets an open game window with a scripted page, and works on it through the form's own
// handlers and through window messages. The game pointer belongs to the module: after a confirmed
// close it must not be used.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDesktopInit();
        UseScriptedBrowserEngineForTesting(true);
        PrepareLauncherModule(global);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
        global.OpenGame(L"http://" + std::wstring(kPlatformWebHost) + L"/s?wd_entergame=1");
        // Handled before SendMessageW returns, so CurrentGame already gives the new form below.
        SendMessageW(global.FormLogin().GetHwnd(), WM_OPENGAME, 0, 0);
        game = global.CurrentGame();
        ASSERT_NE(nullptr, game);
    }
    void TearDown() override {
        // The closing test leaves no game form behind, so the pointer is checked before its window
        // is.
        if (global.CurrentGame() != nullptr && IsWindow(global.CurrentGame()->GetHwnd()))
            DestroyWindow(global.CurrentGame()->GetHwnd());
        if (IsWindow(global.FormLogin().GetHwnd())) DestroyWindow(global.FormLogin().GetHwnd());
        MSG msg;
        // Messages left in the queue would otherwise be handled in the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        UseScriptedBrowserEngineForTesting(false);
    }
    static POINT Inside(CVelBaseControl& c) {
        RECT r = c.GetRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static RECT WindowRect(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    CGlobalModule global;
    CFormGame* game = nullptr;
    RECT work = {};
};

TEST_F(GameWindowTest, TheStripReadsRightToLeftAndThePageFillsTheRest) {
    // The game window opens as wide as the work area, so the expected edges count back from its
    // right side. At a width of 1600 the close button spans 1572 to 1600 and the settings button
    // 1432 to 1470. The text buttons are 38 wide with 5 between them, and the four at the far
    // right touch each other.
    const int w = work.right;
    struct Case {
        CVelBaseControl* control;
        RECT rect;
    } cases[] = {
        {&game->m_imgBack, {0, 0, w, 27}},
        {&game->m_btnClose, {w - 28, 0, w, 27}},
        {&game->m_btnMaxRestore, {w - 55, 0, w - 28, 27}},
        {&game->m_btnMin, {w - 83, 0, w - 55, 27}},
        {&game->m_btnTray, {w - 110, 0, w - 83, 27}},
        {&game->m_btnSettings, {w - 168, 4, w - 130, 22}},
        {&game->m_btnService, {w - 211, 4, w - 173, 22}},
        {&game->m_btnForum, {w - 254, 4, w - 216, 22}},
        {&game->m_btnHome, {w - 297, 4, w - 259, 22}},
        {&game->m_btnPay, {w - 340, 4, w - 302, 22}},
        {&game->m_imgLogo, {5, 3, 29, 25}},
    };
    for (const Case& c : cases) {
        const RECT r = c.control->GetRect();
        // Names the control by its actual rectangle, as the four comparisons alone would not tell
        // which case failed.
        SCOPED_TRACE(testing::Message()
                     << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        EXPECT_EQ(c.rect.left, r.left);
        EXPECT_EQ(c.rect.top, r.top);
        EXPECT_EQ(c.rect.right, r.right);
        EXPECT_EQ(c.rect.bottom, r.bottom);
    }
    // The title starts beside the logo; its right edge follows its text once painted.
    EXPECT_EQ(39, game->m_lblTitle.GetRect().left);
    EXPECT_EQ(3, game->m_lblTitle.GetRect().top);
    RECT page = {};
    // A client rectangle starts at 0, 0, so its right and bottom are the page's width and height.
    // The height is the work area's less the strip's 27.
    GetClientRect(game->m_view.GetHwnd(), &page);
    EXPECT_EQ(w, page.right);
    EXPECT_EQ(work.bottom - 27, page.bottom);
}

TEST_F(GameWindowTest, TheToggleBringsItsPictureInLineThenToggles) {
    HWND hwnd = game->GetHwnd();
    CVelButton& toggle = game->m_btnMaxRestore;
    EXPECT_FALSE(toggle.m_bChecked);
    // The click ends with the flag set, and so does the second click further down, although the
    // flag was already set by then. A handler that merely flipped the flag would pass here and
    // fail there.
    game->OnLButtonUp(0, Inside(toggle));
    EXPECT_FALSE(game->IsMaximized());
    EXPECT_TRUE(toggle.m_bChecked);  // the restore picture while not maximised
    RECT r = WindowRect(hwnd);
    // Centred in the work area: a width of 1600 gives (1600 - 1250) / 2 = 175.
    EXPECT_EQ((work.right - 1250) / 2, r.left);
    EXPECT_EQ((work.bottom - 700) / 2, r.top);
    EXPECT_EQ(1250, r.right - r.left);

    // A double click on the strip toggles without touching the button's picture.
    game->OnLButtonDblClk(0, POINT{400, 10});
    EXPECT_TRUE(game->IsMaximized());
    EXPECT_TRUE(toggle.m_bChecked);
    game->OnLButtonUp(0, Inside(toggle));
    EXPECT_FALSE(game->IsMaximized());
    EXPECT_TRUE(toggle.m_bChecked);
    // False means the double click was not taken, so over a button it does not toggle the window.
    EXPECT_FALSE(game->OnLButtonDblClk(0, Inside(game->m_btnPay)));  // only the strip and title
}

TEST_F(GameWindowTest, ClosingAsksAndOnlyYesBringsTheLoginBack) {
    HWND hwnd = game->GetHwnd();
    // The question is asked inside SendMessageW, so its answer has to be waiting already.
    TestAnswerNextMessageBox(IDNO);
    EXPECT_EQ(0, SendMessageW(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(std::wstring(L"正在游戏中，确认退出？"), TestLastMessageBox().text);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(game, global.CurrentGame());

    TestAnswerNextMessageBox(IDYES);
    // This time the close comes from the strip's button, which must ask the same question; a yes
    // destroys the window and clears the module's current game.
    game->OnLButtonUp(0, Inside(game->m_btnClose));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(nullptr, global.CurrentGame());
    EXPECT_TRUE(global.FormLogin().m_bReturnedFromGame);
    EXPECT_TRUE(IsWindowVisible(global.FormLogin().GetHwnd()));
}

TEST_F(GameWindowTest, HidingToTheTrayWithoutAnIconMinimisesInstead) {
    HWND hwnd = game->GetHwnd();
    // The same (window, id) is already in the notification area, so the form's own add is
    // refused, as it is when no icon can be shown.
    NOTIFYICONDATAW taken = {};
    taken.cbSize = sizeof(taken);
    taken.hWnd = hwnd;
    taken.uID = IDR_MENU_TRAY;
    taken.uFlags = NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &taken));
    // A minimised window still counts as visible and a hidden one does not, so the two checks
    // together tell the fallback from a real hide.
    game->HideToTray();
    EXPECT_FALSE(game->IsTrayIconShown());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsIconic(hwnd));
    // Frees the window and id pair; while it is taken, the second HideToTray would be refused as
    // well.
    Shell_NotifyIconW(NIM_DELETE, &taken);

    // With the icon shown the window hides into it.
    ShowWindow(hwnd, SW_RESTORE);
    game->HideToTray();
    EXPECT_TRUE(game->IsTrayIconShown());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // Takes the icon out while its window still exists, before TearDown destroys it.
    game->RemoveTrayIcon();
}

}  // namespace
