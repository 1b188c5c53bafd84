// The game window's notification-area icon and menus, driven through the headless desktop:
// hide to the tray and back, the tray menu's exit, the settings menu's check mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/global_module.h"
#include "app/launcher_main.h"
#include "browser/engine_choice.h"
#include "browser/engine_scripted.h"
#include "forms/autorun.h"
#include "forms/messages.h"
#include "platform/posix/headless/headless_driver.h"
#include "res/resource.h"
#include "tests/unit/app/test_launcher_module.h"

namespace {

// Each test starts with an open game window, reached the way the launcher does it: a hidden login
// window receives WM_OPENGAME. The headless driver supplies the answers to menus and questions and
// records what was shown.
class GameTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver and the scripted engine are chosen before the first window is made, since the
        // game window creates its page while it opens.
        CHeadlessDriver::Install();
        UseScriptedBrowserEngineForTesting(true);
        // The start-with-the-session entry goes to a folder of the test's own.
        config = std::filesystem::temp_directory_path() / ("zem-tray-" + std::to_string(getpid()));
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        PrepareLauncherModule(global);
        ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
        global.OpenGame(L"http://127.0.0.1:1/s?wd_entergame=1");
        // SendMessageW returns after the message is handled, so the game form can be fetched on
        // the next line.
        SendMessageW(global.FormLogin().GetHwnd(), WM_OPENGAME, 0, 0);
        game = global.CurrentGame();
        ASSERT_NE(nullptr, game);
    }
    void TearDown() override {
        // The exit test has already closed the game window, and CurrentGame is null then.
        if (global.CurrentGame() != nullptr) DestroyWindow(global.CurrentGame()->GetHwnd());
        DestroyWindow(global.FormLogin().GetHwnd());
        CHeadlessDriver::PumpUntilIdle();
        UseScriptedBrowserEngineForTesting(false);
        // With an error code remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
    }
    // The middle of a control, in the client coordinates that the mouse handlers take: edges 10
    // and 30 give 20.
    static POINT Inside(CVelBaseControl& c) {
        RECT r = c.GetRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    CGlobalModule global;
    CFormGame* game = nullptr;
    std::filesystem::path config;
};

TEST_F(GameTrayTest, HiddenToTheTrayAndBackWithAClick) {
    HWND hwnd = game->GetHwnd();
    game->OnLButtonUp(0, Inside(game->m_btnTray));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    ASSERT_EQ(1u, CHeadlessDriver::TrayIcons().size());
    const CTrayIcon icon = CHeadlessDriver::TrayIcons()[0];
    EXPECT_EQ(hwnd, icon.hwnd);
    EXPECT_EQ(static_cast<UINT>(IDR_MENU_TRAY), icon.id);
    EXPECT_EQ(WM_TRAYNOTIFY, icon.callbackMessage);
    EXPECT_EQ(L"Zemrath", icon.tip);

    // One left click must both show the window and take the icon away, so a second hide can add it
    // again.
    ASSERT_TRUE(CHeadlessDriver::ClickTrayIcon(hwnd, icon.id));
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
}

TEST_F(GameTrayTest, TheTrayMenusExitClosesOnlyTheGameWindow) {
    HWND hwnd = game->GetHwnd();
    game->HideToTray();
    // Both answers are queued before the click, as the menu and then the question open while the
    // click is being handled.
    CHeadlessDriver::AnswerNextMenu(ID_TRAY_EXIT);
    CHeadlessDriver::AnswerNextMessageBox(IDYES);
    ASSERT_TRUE(CHeadlessDriver::ClickTrayIcon(hwnd, IDR_MENU_TRAY, CMouseButton::kRight));
    CHeadlessDriver::PumpUntilIdle();
    const CRecordedMenu menu = CHeadlessDriver::LastMenu();
    ASSERT_EQ(2u, menu.items.size());
    EXPECT_EQ(L"打开", menu.items[0].text);
    EXPECT_EQ(L"退出", menu.items[1].text);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
    EXPECT_EQ(nullptr, global.CurrentGame());
    EXPECT_TRUE(IsWindow(global.FormLogin().GetHwnd()));  // the launcher goes on
}

TEST_F(GameTrayTest, TheSettingsMenuShowsAndSwitchesStartWithTheSession) {
    // The checks below follow a switch from off to on and back, so they need the empty folder made
    // in SetUp.
    ASSERT_FALSE(IsAutoRunEnabled());
    CHeadlessDriver::AnswerNextMenu(ID_SETTINGS_AUTORUN);
    EXPECT_TRUE(game->OnLButtonUp(0, Inside(game->m_btnSettings)));
    CRecordedMenu menu = CHeadlessDriver::LastMenu();
    ASSERT_EQ(3u, menu.items.size());
    EXPECT_EQ(L"刷新", menu.items[0].text);
    // The recorded menu shows the state at the moment it opened: unchecked here, although choosing
    // the item then turns the setting on. The next opening shows the check mark, and choosing it
    // again turns the setting off.
    EXPECT_FALSE(menu.items[2].IsChecked());
    // The menu opens under the button's left edge.
    RECT r = game->m_btnSettings.GetRect();
    // The button's rectangle is in client coordinates and the menu's point in screen coordinates,
    // so the corner is converted before they are compared.
    POINT below = {r.left, r.bottom};
    ClientToScreen(game->GetHwnd(), &below);
    EXPECT_EQ(below.x, menu.point.x);
    EXPECT_EQ(below.y, menu.point.y);
    EXPECT_TRUE(IsAutoRunEnabled());

    CHeadlessDriver::AnswerNextMenu(ID_SETTINGS_AUTORUN);
    game->ShowSettingsMenu();
    EXPECT_TRUE(CHeadlessDriver::LastMenu().items[2].IsChecked());
    EXPECT_FALSE(IsAutoRunEnabled());

    CScriptedEngine* page = ScriptedEngineOf(game->m_view);
    ASSERT_NE(nullptr, page);
    CHeadlessDriver::AnswerNextMenu(ID_SETTINGS_REFRESH);
    game->ShowSettingsMenu();
    EXPECT_EQ(1, page->refreshes);
}

}  // namespace
