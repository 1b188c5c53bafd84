// Pages that fail the player in the login and game windows, with the page played by the
// scripted engine: a page process that ends, a first page that never answers, start signals
// while a game is open, blocked addresses nobody asked for, and an upgrade that failed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "settings/endpoints.h"

namespace {

std::wstring Web(const std::wstring& path) {
    return std::wstring(L"http://") + kPlatformWebHost + path;
}

std::wstring StartAddress(const std::wstring& user, const std::wstring& server) {
    return Web(L"/zem/wd/start.html?wd_username=" + user + L"&wd_server=" + server +
               L"&wd_entergame=1");
}

class PageTroubleTest : public CLauncherFormsTest {
protected:
    void ShowLoginPage() {
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
    }
    // Pumps until the condition holds; false after a few seconds.
    bool PumpUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 500; ++i) {
            Pump();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    CFormGame* OpenGame(const std::wstring& user, const std::wstring& server) {
        EXPECT_TRUE(page->BeforeNavigate(CScriptedEngine::Top(), StartAddress(user, server)));
        Pump();
        return global.CurrentGame();
    }
    bool ViewShown(CBrowserView& view) { return IsWindowVisible(view.GetHwnd()) != FALSE; }
    // A click on the middle of a control of a form.
    static void ClickOn(CVelForm& form, CVelBaseControl& control) {
        const RECT r = control.GetRect();
        const POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        form.OnLButtonDown(0, p);
        form.OnLButtonUp(0, p);
    }
};

// The game opened for m1 on s1: whatever the login page signals afterwards, the game's user
// and server stay (its pay and service links carry them); a start signal only brings the game
// to the front, and once the game is closed the next start takes its own.
TEST_F(PageTroubleTest, WhileAGameIsOpenTheLoginPageCannotRetargetItsUserAndServer) {
    ShowLoginPage();
    CFormGame* game = OpenGame(L"m1", L"s1");
    ASSERT_NE(nullptr, game);
    const std::wstring pay = global.BuildPayUrl();
    EXPECT_NE(std::wstring::npos, pay.find(L"sid=s1&uid=m1")) << pay;
    // The page puts the name last: the user is all that follows its marker.
    const std::wstring user = global.UserName();
    struct Case {
        std::wstring address;
        bool cancelled;
    } const cases[] = {
        {StartAddress(L"m10", L"s10"), true},
        {Web(L"/zem/wd/index.html?wd_username=m11"), false},
        {Web(L"/zem/wd/other.html"), false},
        {Web(L"/zem/wd/start.html?wd_server=s12&wd_entergame=1"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address.begin(), c.address.end()));
        EXPECT_EQ(c.cancelled, page->BeforeNavigate(CScriptedEngine::Top(), c.address));
        Pump();
        EXPECT_EQ(user, global.UserName());
        EXPECT_EQ(L"s1", global.ServerId());
        EXPECT_EQ(pay, global.BuildPayUrl());
        EXPECT_EQ(game, global.CurrentGame());
        EXPECT_EQ(StartAddress(L"m1", L"s1"), global.GameAddress());
    }
    CScriptedEngine* gamePage = ScriptedEngineOf(game->m_view);
    ASSERT_NE(nullptr, gamePage);
    EXPECT_EQ(1u, gamePage->navigations.size());

    DestroyWindow(game->GetHwnd());
    Pump();
    CFormGame* next = OpenGame(L"m2", L"s2");
    ASSERT_NE(nullptr, next);
    EXPECT_TRUE(IsWindow(next->GetHwnd()));
    EXPECT_EQ(0u, global.UserName().rfind(L"m2&", 0));
    EXPECT_EQ(L"s2", global.ServerId());
}

// The login page's process ends: with a page shown, the page gives way to the error text,
// whose click loads the login address again; before any page, it counts as a failed first
// page; behind an open game nothing shows (the game's end reloads the page anyway).
TEST_F(PageTroubleTest, AnEndedLoginPageShowsTheErrorTextAndItsClickReloadsTheLoginAddress) {
    CFormLogin& login = global.FormLogin();
    ShowLoginPage();
    ASSERT_TRUE(ViewShown(login.m_view));
    page->PageProcessEnded();
    Pump();
    EXPECT_EQ(kNetworkErrorText, login.m_lblStatus.GetText());
    EXPECT_FALSE(ViewShown(login.m_view));
    EXPECT_TRUE(IsWindowVisible(login.GetHwnd()));

    const size_t loads = page->navigations.size();
    ClickOn(login, login.m_lblStatus);
    ASSERT_EQ(loads + 1, page->navigations.size());
    EXPECT_EQ(global.GetLoginUrl(), page->navigations.back().url);
    // A reload that fails shows the error again; one that completes brings the page back.
    ASSERT_TRUE(page->FailPage(global.GetLoginUrl(), static_cast<HRESULT>(0x800C0005)));
    Pump();
    EXPECT_EQ(kNetworkErrorText, login.m_lblStatus.GetText());
    ClickOn(login, login.m_lblStatus);
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    EXPECT_TRUE(ViewShown(login.m_view));
    EXPECT_EQ(L"", login.m_lblStatus.GetText());

    // Behind an open game.
    ASSERT_NE(nullptr, OpenGame(L"m1", L"s1"));
    page->PageProcessEnded();
    Pump();
    EXPECT_EQ(L"", login.m_lblStatus.GetText());
    EXPECT_FALSE(IsWindowVisible(login.GetHwnd()));
}

TEST_F(PageTroubleTest, AnEndedLoginPageBeforeAnyPageIsAFailedFirstPage) {
    CFormLogin& login = global.FormLogin();
    page->PageProcessEnded();
    Pump();
    EXPECT_EQ(kNetworkErrorText, login.m_lblStatus.GetText());
    EXPECT_TRUE(IsWindowVisible(login.GetHwnd()));
    ClickOn(login, login.m_lblStatus);
    EXPECT_EQ(global.GetLoginUrl(), page->navigations.back().url);
    EXPECT_EQ(kRetryingText, login.m_lblStatus.GetText());
}

// The game page's process ends: the game address loads again by itself once; when it ends
// again within the minute the window shows the message instead, whose click reloads. An end
// after a quiet minute reloads by itself again.
TEST_F(PageTroubleTest, AnEndedGamePageReloadsOnceThenAsksThePlayer) {
    ShowLoginPage();
    CFormGame* game = OpenGame(L"m1", L"s1");
    ASSERT_NE(nullptr, game);
    uint64_t now = 100000;
    game->SetClockForTesting([&] { return now; });
    CScriptedEngine* gamePage = ScriptedEngineOf(game->m_view);
    ASSERT_NE(nullptr, gamePage);
    ASSERT_TRUE(gamePage->PlayLastNavigation());
    const std::wstring address = StartAddress(L"m1", L"s1");

    gamePage->PageProcessEnded();
    ASSERT_EQ(2u, gamePage->navigations.size());
    EXPECT_EQ(address, gamePage->navigations.back().url);
    EXPECT_EQ(L"", game->m_lblPageError.GetText());
    ASSERT_TRUE(gamePage->PlayLastNavigation());

    now += CFormGame::kPageEndedAgainMs - 1;
    gamePage->PageProcessEnded();
    EXPECT_EQ(2u, gamePage->navigations.size());
    EXPECT_EQ(kGamePageErrorText, game->m_lblPageError.GetText());
    EXPECT_FALSE(ViewShown(game->m_view));
    EXPECT_TRUE(IsWindow(game->GetHwnd()));

    // The message lies inside the page area, below the strip (a click there must not start
    // the strip's window move).
    const RECT message = game->m_lblPageError.GetRect();
    ASSERT_GT(message.top, 27);
    ASSERT_GT(message.right, message.left);
    ClickOn(*game, game->m_lblPageError);
    Pump();  // the page shown again paints, as in the main loop
    ASSERT_EQ(3u, gamePage->navigations.size());
    EXPECT_EQ(address, gamePage->navigations.back().url);
    EXPECT_TRUE(ViewShown(game->m_view));
    EXPECT_EQ(L"", game->m_lblPageError.GetText());
    ASSERT_TRUE(gamePage->PlayLastNavigation());

    now += CFormGame::kPageEndedAgainMs;
    gamePage->PageProcessEnded();
    EXPECT_EQ(4u, gamePage->navigations.size());
    EXPECT_EQ(L"", game->m_lblPageError.GetText());
    // Closed while the clock it was given is still alive.
    DestroyWindow(game->GetHwnd());
    Pump();
}

// A blocked address goes to the external browser only when the player clicked for it; the QQ
// page opens its window either way.
TEST_F(PageTroubleTest, OnlyBlockedAddressesThePlayerAskedForLeaveTheLoginWindow) {
    ShowLoginPage();
    page->OpenNewWindow(std::wstring(L"http://") + kQQConnectHost +
                        L"/qqconn/oauth/redirect_to_login.php?state=1");
    Pump();
    EXPECT_NE(nullptr, global.CurrentQQLogin());
    EXPECT_FALSE(global.FormLogin().m_view.userGesture);
}

// After a failed upgrade the page comes back with the failure's text beside it, until the
// next page; a cancelled upgrade says nothing.
TEST_F(PageTroubleTest, AFailedUpgradeLeavesItsTextUntilTheNextPage) {
    CFormLogin& login = global.FormLogin();
    ShowLoginPage();
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "failed");
        global.UpgradeCancel()->store(cancelled);
        SendMessageW(login.GetHwnd(), WM_UPGRADEPROGRESS, 40, 0);
        EXPECT_FALSE(ViewShown(login.m_view));
        SendMessageW(login.GetHwnd(), WM_UPGRADEENDED, 0, 0);
        EXPECT_TRUE(ViewShown(login.m_view));
        EXPECT_EQ(cancelled ? L"" : std::wstring(kUpgradeFailedText), login.m_lblStatus.GetText());
        // Beside the page, not under it.
        const RECT label = login.m_lblStatus.GetRect();
        RECT view = {};
        GetWindowRect(login.m_view.GetHwnd(), &view);
        POINT origin = {0, 0};
        ClientToScreen(login.GetHwnd(), &origin);
        if (!cancelled) EXPECT_GE(label.top + origin.y, view.bottom);
        page->LoadPage(Web(L"/zem/wd/news.html"));
        Pump();
        EXPECT_EQ(L"", login.m_lblStatus.GetText());
    }
    global.UpgradeCancel()->store(false);
}

// The first page's time limit, shortened.
class FirstPageDeadlineTest : public PageTroubleTest {
protected:
    void SetUp() override {
        CFormLogin::SetFirstPageDeadlineForTesting(100);
        PageTroubleTest::SetUp();
    }
    void TearDown() override {
        PageTroubleTest::TearDown();
        CFormLogin::SetFirstPageDeadlineForTesting(0);
    }
};

// A first page that neither shows nor fails in time counts as failed: the pair comes with the
// error text and its retry; should the page still arrive, it is shown.
TEST_F(FirstPageDeadlineTest, AFirstPageThatNeverAnswersShowsTheErrorTextAndALateOneStillShows) {
    CFormLogin& login = global.FormLogin();
    ASSERT_TRUE(PumpUntil([&] { return login.m_lblStatus.GetText() == kNetworkErrorText; }));
    EXPECT_TRUE(IsWindowVisible(login.GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(global.FormBack().GetHwnd()));
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    EXPECT_TRUE(login.m_bPageShown);
    EXPECT_EQ(L"", login.m_lblStatus.GetText());
    RECT view = {};
    GetWindowRect(login.m_view.GetHwnd(), &view);
    EXPECT_EQ(975, view.right - view.left);
}

// The retry has its own limit; a page that completes in time is never taken for failed.
TEST_F(FirstPageDeadlineTest, TheRetryHasALimitAndAPageInTimeIsNotFailed) {
    CFormLogin& login = global.FormLogin();
    ASSERT_TRUE(PumpUntil([&] { return login.m_lblStatus.GetText() == kNetworkErrorText; }));
    ClickOn(login, login.m_lblStatus);
    EXPECT_EQ(kRetryingText, login.m_lblStatus.GetText());
    ASSERT_TRUE(PumpUntil([&] { return login.m_lblStatus.GetText() == kNetworkErrorText; }));
    ClickOn(login, login.m_lblStatus);
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    TestPump(300);
    EXPECT_EQ(L"", login.m_lblStatus.GetText());
    EXPECT_TRUE(login.m_bPageShown);
}

}  // namespace
