// The application object: routing of launcher windows, the quit path, the link builders
// and the choice of run mode.
#include <gtest/gtest.h>

#include "app/global_module.h"
#include "app/launcher_main.h"
#include "app/run_modes.h"
#include "forms/messages.h"
#include "settings/endpoints.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

class GlobalModuleTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareLauncherModule(global); }
    void TearDown() override {
        if (IsWindow(global.FormLogin().GetHwnd())) DestroyWindow(global.FormLogin().GetHwnd());
        // Leave no quit message behind for the next test.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    CGlobalModule global;
};

TEST_F(GlobalModuleTest, ConstructionLoadsTheSettingsAndBuildsTheLoginAddress) {
    EXPECT_EQ(0u, global.GetLoginUrl().find(LoginPageBaseUrl() + L"?referer="));
    EXPECT_NE(std::wstring::npos, global.GetLoginUrl().find(L"&version=3000&"));
    EXPECT_EQ(0, global.SettingsForTesting().m_nTopMost);
    EXPECT_TRUE(global.UserName().empty());
    EXPECT_TRUE(global.ServerId().empty());
}

TEST_F(GlobalModuleTest, TheNewestModuleIsTheCurrentOne) {
    EXPECT_EQ(&global, &GlobalModule());
    {
        // Constructing a second module makes it the current one; leaving the scope destroys it,
        // and the outer module has to become current again rather than leave a dangling reference.
        CGlobalModule inner;
        EXPECT_EQ(&inner, &GlobalModule());
    }
    EXPECT_EQ(&global, &GlobalModule());
}

TEST_F(GlobalModuleTest, QuitMessageToTheLoginWindowEndsTheLoopWithZero) {
    ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
    HWND login = global.FormLogin().GetHwnd();
    EXPECT_FALSE(IsWindowVisible(login));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(login, GWL_EXSTYLE));
    EXPECT_TRUE((ex & WS_EX_TOOLWINDOW) != 0);
    EXPECT_EQ(0u, ex & WS_EX_APPWINDOW);
    PostMessageW(login, WM_QUITAPP, 0, 0);
    EXPECT_EQ(0, PumpUntilQuit());
    EXPECT_FALSE(IsWindow(login));
}

TEST_F(GlobalModuleTest, CloseOfTheLoginWindowQuitsWithoutAQuestion) {
    ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
    HWND login = global.FormLogin().GetHwnd();
    EXPECT_EQ(0, SendMessageW(login, WM_CLOSE, 0, 0));
    EXPECT_FALSE(IsWindow(login));
    EXPECT_EQ(0, PumpUntilQuit());
}

TEST_F(GlobalModuleTest, ExitConfirmationAsksAndQuitsOnlyOnYes) {
    TestDesktopInit();
    ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
    HWND login = global.FormLogin().GetHwnd();

    TestAnswerNextMessageBox(IDNO);
    EXPECT_EQ(0, SendMessageW(login, WM_CONFIRMEXIT, 0, 0));
    EXPECT_EQ(std::wstring(L"此操作将退出游戏，是否继续？"), TestLastMessageBox().text);
    EXPECT_EQ(std::wstring(L"提示"), TestLastMessageBox().caption);
    EXPECT_TRUE(IsWindow(login));
    EXPECT_EQ(-1, PumpUntilQuit());

    TestAnswerNextMessageBox(IDYES);
    EXPECT_EQ(0, SendMessageW(login, WM_CONFIRMEXIT, 0, 0));
    EXPECT_FALSE(IsWindow(login));
    EXPECT_EQ(0, PumpUntilQuit());
}

TEST_F(GlobalModuleTest, WindowsOfNoFormGetTheDefaultHandling) {
    ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
    HWND stranger = CreateWindowExW(0, global.WindowClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, global.Instance(), nullptr);
    ASSERT_NE(nullptr, stranger);
    // The default procedure destroys a closed window; nothing asks to quit.
    SendMessageW(stranger, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(stranger));
    EXPECT_TRUE(IsWindow(global.FormLogin().GetHwnd()));
    EXPECT_EQ(-1, PumpUntilQuit());
    // The launcher's own messages mean nothing to a window no form owns.
    HWND other = CreateWindowExW(0, global.WindowClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, global.Instance(), nullptr);
    SendMessageW(other, WM_QUITAPP, 0, 0);
    EXPECT_TRUE(IsWindow(other));
    EXPECT_TRUE(IsWindow(global.FormLogin().GetHwnd()));
    DestroyWindow(other);
}

TEST_F(GlobalModuleTest, LinkBuildersInsertServerAndUserAsTheyAre) {
    const std::wstring host = std::wstring(L"http://") + kPlatformWebHost;
    EXPECT_EQ(host + L"/action/redirect_pay.php?gid=1076&sid=&uid=&role_id=", global.BuildPayUrl());
    global.NotePlayer(L"alice&x=1", L"s1");
    EXPECT_EQ(host + L"/action/redirect_pay.php?gid=1076&sid=s1&uid=alice&x=1&role_id=",
              global.BuildPayUrl());
    EXPECT_EQ(host + L"/action/redirect_kf.php?gid=1076&sid=s1&uid=alice&x=1&role_id=",
              global.BuildServiceUrl());
    global.NotePlayer(std::nullopt, L"%s");  // a placeholder in the data is not filled again
    EXPECT_EQ(host + L"/action/redirect_kf.php?gid=1076&sid=%s&uid=alice&x=1&role_id=",
              global.BuildServiceUrl());
}

TEST(RunModes, SwitchesAnywhereInTheCommandLineWithCaseAndInOrder) {
    struct Case {
        const wchar_t* commandLine;
        RunMode mode;
    } cases[] = {
        {L"\"C:\\Games\\Zemrath.exe\"", RunMode::Normal},
        {L"\"C:\\Games\\Zemrath.exe\" /autorun", RunMode::Normal},
        {L"Zemrath.exe /setupsucc", RunMode::InstallerCallback},
        {L"Zemrath.exe /uninstallsucc /setupsucc", RunMode::InstallerCallback},
        {L"Zemrath.exe /uninstallsucc", RunMode::UninstallerCallback},
        {L"\"C:\\x/setupsucc\\Zemrath.exe\"", RunMode::InstallerCallback},
        {L"Zemrath.exe /ShowDeskTop", RunMode::ShowDesktop},
        {L"Zemrath.exe /showdesktop", RunMode::Normal},
        {L"Zemrath.exe /ShowDeskTop /uninstallsucc", RunMode::UninstallerCallback},
        {L"", RunMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.commandLine, c.commandLine + wcslen(c.commandLine)));
        EXPECT_EQ(c.mode, ChooseRunMode(c.commandLine));
    }
}

}  // namespace
