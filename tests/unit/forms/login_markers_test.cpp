// What the login window takes from the addresses its page navigates to, when the page is not
// to be trusted blindly: markers only from the page's own navigations and from the query, a
// start signal only for web addresses, the QQ completion only at its own address.
#include <gtest/gtest.h>

#include <string>

#include "app/global_module.h"
#include "browser/engine_choice.h"
#include "browser/engine_scripted.h"
#include "forms/form_back.h"
#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "platform/text/utf8_codec.h"
#include "settings/endpoints.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

std::wstring Web(const std::wstring& host, const std::wstring& rest) {
    return L"http://" + host + rest;
}

class LoginMarkersTest : public CLauncherFormsTest {
protected:
    // The login page is shown before each case.
    void SetUp() override {
        CLauncherFormsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
    }
    // Takes a queued launcher message for the login window off the queue; true when there was one.
    bool TakePosted(UINT message) {
        MSG msg;
        return PeekMessageW(&msg, global.FormLogin().GetHwnd(), message, message, PM_REMOVE) != 0;
    }
};

TEST_F(LoginMarkersTest, OnlyThePagesOwnQueryCarriesUserServerAndTheStartSignal) {
    const std::wstring host = kPlatformWebHost;
    struct Case {
        bool frame;
        std::wstring address;
        const wchar_t* user;    // the user name afterwards ("before" when it was kept)
        const wchar_t* server;  // the server id afterwards ("kept" when it was kept)
        bool starts;            // cancelled, game address recorded, start posted
    } cases[] = {
        {false, Web(host, L"/s?wd_username=al&wd_server=s1&wd_entergame=1"),
         L"al&wd_server=s1&wd_entergame=1", L"s1", true},
        {false, L"https://" + host + L"/s?wd_server=s2&wd_entergame=1", L"before", L"s2", true},
        {false, Web(host, L"/s?wd_username=al&wd_entergame=1#top"), L"al&wd_entergame=1", L"",
         true},
        // A frame inside the login page may be anyone's.
        {true, Web(L"ads.example", L"/s?wd_username=eve&wd_server=s9&wd_entergame=1"), L"before",
         L"kept", false},
        // The server never sees the fragment; neither does the launcher.
        {false, Web(host, L"/s#wd_username=eve&wd_server=s9&wd_entergame=1"), L"before", L"",
         false},
        // Only web addresses start the game.
        {false, L"data:text/html,x?wd_server=s9&wd_entergame=1", L"before", L"", false},
        {false, L"file:///tmp/x.html?wd_server=s9&wd_entergame=1", L"before", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.address) + (c.frame ? " in a frame" : ""));
        global.NotePlayer(L"before", L"kept");
        global.OpenGame(L"");  // no start address yet
        const bool cancelled = page->BeforeNavigate(
            c.frame ? CScriptedEngine::Frame(1) : CScriptedEngine::Top(), c.address);
        EXPECT_EQ(c.user, global.UserName());
        EXPECT_EQ(c.server, global.ServerId());
        EXPECT_EQ(c.starts, cancelled);
        EXPECT_EQ(c.starts ? c.address : L"", global.GameAddress());
        EXPECT_EQ(c.starts, TakePosted(WM_OPENGAME));
    }
    EXPECT_EQ(nullptr, global.CurrentGame());
}

TEST_F(LoginMarkersTest, OnlyTheCompletionPageItselfHandsTheLoginBack) {
    page->OpenNewWindow(Web(kQQConnectHost, L"/qqconn/oauth/redirect_to_login.php?state=1"));
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    HWND qqWindow = global.CurrentQQLogin()->GetHwnd();
    CScriptedEngine* qqPage = ScriptedEngineOf(global.CurrentQQLogin()->m_view);
    ASSERT_NE(nullptr, qqPage);
    const size_t loginLoads = page->navigations.size();
    const std::wstring completion = Web(kAccountHost, L"/login?go");

    for (const std::wstring& quoting :
         {Web(L"evil.example", L"/x?next=" + completion), Web(L"evil.example", L"/x#" + completion),
          L"https://" + std::wstring(kAccountHost) + L"/login?go"}) {
        SCOPED_TRACE(WideToUtf8(quoting));
        qqPage->BeforeNavigate(CScriptedEngine::Top(), quoting);
        Pump();
        EXPECT_TRUE(IsWindow(qqWindow));
        EXPECT_EQ(loginLoads, page->navigations.size());
    }
    const std::wstring done = completion + L"=abc";
    qqPage->BeforeNavigate(CScriptedEngine::Top(), done);
    Pump();
    EXPECT_FALSE(IsWindow(qqWindow));
    ASSERT_EQ(loginLoads + 1, page->navigations.size());
    EXPECT_EQ(done, page->navigations.back().url);
}

}  // namespace
