// The launcher from start to exit: in-process through its start-up and shutdown, and as the
// real executable.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/launcher_main.h"
#include "forms/messages.h"
#include "launcher_process.h"

namespace {

TEST(LauncherSmoke, StartsRunsItsLoopAndExitsWithZeroWhenItsWindowIsClosed) {
    CGlobalModule global;
    CAppModule module;
    std::atomic<bool> closed{false};
    const DWORD mainThread = GetCurrentThreadId();
    // Closing the login window (as Alt+F4 does) ends the launcher without a question. The
    // login window is read only once the main thread's loop is registered (under the module's
    // lock), which happens after the window was made: before that the main thread is still
    // writing the form.
    std::thread closer([&closed, &global, &module, mainThread] {
        for (int i = 0; i < 500 && !closed; ++i) {
            if (module.GetMessageLoop(mainThread) == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            HWND login = global.FormLogin().GetHwnd();
            if (login != nullptr && IsWindow(login)) {
                PostMessageW(login, WM_CLOSE, 0, 0);
                closed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    int code = LauncherMain(global, module, GetModuleHandleW(nullptr));
    closer.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(0, code);
    EXPECT_EQ(std::wstring(L"Zemrath"), global.Title());
    EXPECT_EQ(std::wstring(L"quarneDaskel"), global.WindowClass());
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"quarneDaskel", &wc));
    EXPECT_EQ(static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS), wc.style);
    EXPECT_EQ(&LauncherWindowProc, wc.lpfnWndProc);
}

TEST(LauncherSmoke, QuittingWithAQQAndAGameWindowOpenReleasesThemAndExitsWithZero) {
    CGlobalModule global;
    CAppModule module;
    std::atomic<bool> posted{false};
    const DWORD mainThread = GetCurrentThreadId();
    // Posted in order: the QQ and the game window open before the login window closes. The
    // login window is read only once the main thread's loop is registered, as above.
    std::thread player([&posted, &global, &module, mainThread] {
        for (int i = 0; i < 500 && !posted; ++i) {
            if (module.GetMessageLoop(mainThread) == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            HWND login = global.FormLogin().GetHwnd();
            if (login != nullptr && IsWindow(login)) {
                PostMessageW(login, WM_OPENQQLOGIN, 0, 0);
                PostMessageW(login, WM_OPENGAME, 0, 0);
                PostMessageW(login, WM_CLOSE, 0, 0);
                posted = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    int code = LauncherMain(global, module, GetModuleHandleW(nullptr));
    player.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(0, code);
    // Released before the loop's caller returned, not left for the module's destructor.
    EXPECT_FALSE(global.HasOpenForms());
    EXPECT_EQ(nullptr, global.CurrentGame());
}

TEST(LauncherSmoke, TheExecutableQuitsWithZeroInTheModesThatShowNothing) {
    for (const wchar_t* argument : {L"/ShowDeskTop", L"/setupsucc", L"/uninstallsucc"}) {
        SCOPED_TRACE(testing::Message() << std::string(argument, argument + wcslen(argument)));
        EXPECT_EQ(0, RunLauncherProcess(ZEM_LAUNCHER_PATH, argument, 30000));
    }
}

}  // namespace
