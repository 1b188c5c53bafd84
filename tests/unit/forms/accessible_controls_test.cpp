// Every launcher window as an assistive program sees it: its own accessible name, each
// painted control with its role, name, screen rectangle and a default action, and that action
// doing what a click does. Under Wine the questions go through MSAA as a screen reader's do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/engine_scripted.h"
#include "forms/form_game.h"
#include "forms/form_qqlogin.h"
#include "launcher_forms_fixture.h"
#include "settings/endpoints.h"
#include "tests/unit/forms/accessible_tree.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

struct Expected {
    AccessibleRole role;
    const wchar_t* name;
    CVelBaseControl* control;  // where the form has it
};

std::wstring Web(const std::wstring& host, const std::wstring& path) {
    return L"http://" + host + path;
}

RECT ScreenRect(HWND hwnd, const RECT& client) {
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    return RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x,
                client.bottom + origin.y};
}

int IndexOf(const CSeenWindow& seen, const std::wstring& name) {
    for (size_t i = 0; i < seen.controls.size(); ++i)
        if (seen.controls[i].name == name) return static_cast<int>(i);
    return -1;
}

// The window lists exactly the table's visible controls in the table's order (the visual and
// Tab order), each with its role, its name, its rectangle on the screen and, unless it is a
// label, an action.
void ExpectControls(HWND hwnd, const std::wstring& windowName, const std::vector<Expected>& table) {
    const CSeenWindow seen = ReadAccessibleWindow(hwnd);
    ASSERT_TRUE(seen.found) << "the window describes no controls of its own";
    EXPECT_EQ(windowName, seen.name);
    std::vector<CSeenControl> visible;
    for (const CSeenControl& c : seen.controls)
        if (c.visible) visible.push_back(c);
    ASSERT_EQ(table.size(), visible.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(table[i].role, visible[i].role);
        EXPECT_EQ(std::wstring(table[i].name), visible[i].name);
        const RECT want = ScreenRect(hwnd, table[i].control->GetRect());
        EXPECT_EQ(want.left, visible[i].screen.left);
        EXPECT_EQ(want.top, visible[i].screen.top);
        EXPECT_EQ(want.right, visible[i].screen.right);
        EXPECT_EQ(want.bottom, visible[i].screen.bottom);
        // Buttons and links are clicked, labels only read.
        EXPECT_EQ(table[i].role == AccessibleRole::Label, visible[i].action.empty());
    }
}

class AccessibleControlsTest : public CLauncherFormsTest {
protected:
    // The game and QQ windows a test opened go with it: a window left behind could keep the
    // foreground from the next test's.
    void TearDown() override {
        if (CFormQQLogin* qq = global.CurrentQQLogin())
            if (IsWindow(qq->GetHwnd())) DestroyWindow(qq->GetHwnd());
        if (CFormGame* game = global.CurrentGame())
            if (IsWindow(game->GetHwnd())) DestroyWindow(game->GetHwnd());
        Pump();
        CLauncherFormsTest::TearDown();
    }
    void ShowLoginPage() {
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
    }
    CFormGame* OpenGame() {
        page->BeforeNavigate(
            CScriptedEngine::Top(),
            Web(kPlatformWebHost,
                L"/zem/wd/start.html?wd_username=alice&wd_server=s1&wd_entergame=1"));
        Pump();
        return global.CurrentGame();
    }
};

TEST_F(AccessibleControlsTest, TheLoginWindowListsItsButtonsAndLinksInVisualOrder) {
    ShowLoginPage();
    CFormLogin& f = global.FormLogin();
    ExpectControls(f.GetHwnd(), L"Zemrath 登录",
                   {
                       {AccessibleRole::Link, L"官网首页", &f.m_btnHome},
                       {AccessibleRole::Link, L"充值中心", &f.m_btnPay},
                       {AccessibleRole::Link, L"游戏论坛", &f.m_btnForum},
                       {AccessibleRole::Link, L"客服中心", &f.m_btnService},
                       {AccessibleRole::PushButton, L"最小化", &f.m_btnMin},
                       {AccessibleRole::PushButton, L"关闭", &f.m_btnClose},
                   });
    // The backdrop under it keeps the product's name: no two windows are called alike.
    const CSeenWindow back = ReadAccessibleWindow(global.FormBack().GetHwnd());
    EXPECT_NE(L"Zemrath 登录", back.name);
}

TEST_F(AccessibleControlsTest, TheFailedPagesRetryTextIsALinkWhoseActionRetries) {
    CFormLogin& f = global.FormLogin();
    page->FailPage(global.GetLoginUrl(), static_cast<HRESULT>(0x800C0005));
    Pump();
    const CSeenWindow seen = ReadAccessibleWindow(f.GetHwnd());
    const int status = IndexOf(seen, kNetworkErrorText);
    ASSERT_GE(status, 0) << "the error text is not listed";
    EXPECT_TRUE(seen.controls[static_cast<size_t>(status)].visible);
    EXPECT_EQ(AccessibleRole::Link, seen.controls[static_cast<size_t>(status)].role);
    const size_t loads = page->navigations.size();
    ASSERT_TRUE(DoAccessibleAction(f.GetHwnd(), status));
    Pump();
    EXPECT_EQ(loads + 1, page->navigations.size()) << "the action did not retry";
    EXPECT_EQ(global.GetLoginUrl(), page->navigations.back().url);
}

TEST_F(AccessibleControlsTest, MinimiseAndCloseActionsDoWhatTheirClicksDo) {
    ShowLoginPage();
    HWND login = global.FormLogin().GetHwnd();
    const CSeenWindow seen = ReadAccessibleWindow(login);
    const int minimise = IndexOf(seen, L"最小化"), close = IndexOf(seen, L"关闭");
    ASSERT_GE(minimise, 0);
    ASSERT_GE(close, 0);

    ASSERT_TRUE(DoAccessibleAction(login, minimise));
    Pump();
    EXPECT_TRUE(IsIconic(global.FormBack().GetHwnd())) << "the pair did not minimise";

    // The exit question, as after a click: no keeps the window, yes ends the launcher.
    TestAnswerNextMessageBox(IDNO);
    ASSERT_TRUE(DoAccessibleAction(login, close));
    Pump();
    EXPECT_EQ(std::wstring(kExitQuestion), TestLastMessageBox().text);
    EXPECT_TRUE(IsWindow(login));
    TestAnswerNextMessageBox(IDYES);
    ASSERT_TRUE(DoAccessibleAction(login, close));
    Pump();
    EXPECT_FALSE(IsWindow(login));
}

TEST_F(AccessibleControlsTest, FocusAskedForMovesTheFormsFocusAndIsReadBack) {
    ShowLoginPage();
    CFormLogin& f = global.FormLogin();
    const CSeenWindow before = ReadAccessibleWindow(f.GetHwnd());
    const int pay = IndexOf(before, L"充值中心");
    ASSERT_GE(pay, 0);
    EXPECT_TRUE(before.controls[static_cast<size_t>(pay)].focusable);
    ASSERT_TRUE(FocusAccessibleControl(f.GetHwnd(), pay));
    EXPECT_EQ(&f.m_btnPay, f.FocusedControl());
    const CSeenWindow after = ReadAccessibleWindow(f.GetHwnd());
    for (size_t i = 0; i < after.controls.size(); ++i)
        EXPECT_EQ(static_cast<int>(i) == pay, after.controls[i].focused) << i;
}

TEST_F(AccessibleControlsTest, TheGameWindowIsNamedForItsServerAndListsItsStrip) {
    ShowLoginPage();
    CFormGame* game = OpenGame();
    ASSERT_NE(nullptr, game);
    CFormGame& g = *game;
    g.OnWebNotify(WN_TITLE_CHANGE, 0, reinterpret_cast<LPARAM>(L"游戏页"));
    ExpectControls(g.GetHwnd(), L"Zemrath - s1",
                   {
                       {AccessibleRole::Label, L"游戏页", &g.m_lblTitle},
                       {AccessibleRole::Link, L"充值中心", &g.m_btnPay},
                       {AccessibleRole::Link, L"官网首页", &g.m_btnHome},
                       {AccessibleRole::Link, L"游戏论坛", &g.m_btnForum},
                       {AccessibleRole::Link, L"客服中心", &g.m_btnService},
                       {AccessibleRole::PushButton, L"设置", &g.m_btnSettings},
                       {AccessibleRole::PushButton, L"最小化到托盘", &g.m_btnTray},
                       {AccessibleRole::PushButton, L"最小化", &g.m_btnMin},
                       {AccessibleRole::PushButton, L"还原", &g.m_btnMaxRestore},
                       {AccessibleRole::PushButton, L"关闭", &g.m_btnClose},
                   });
    // The toggle's action restores the window, as its click does, and its name then says it
    // maximises.
    const CSeenWindow seen = ReadAccessibleWindow(g.GetHwnd());
    ASSERT_TRUE(DoAccessibleAction(g.GetHwnd(), IndexOf(seen, L"还原")));
    Pump();
    EXPECT_FALSE(g.IsMaximized());
    EXPECT_NE(IndexOf(ReadAccessibleWindow(g.GetHwnd()), L"最大化"), -1);
}

TEST_F(AccessibleControlsTest, TheQQWindowListsItsTitleAndCloseAndCloseClosesIt) {
    ShowLoginPage();
    page->OpenNewWindow(Web(kQQConnectHost, L"/qqconn/oauth/redirect_to_login.php?state=1"));
    Pump();
    CFormQQLogin* qq = global.CurrentQQLogin();
    ASSERT_NE(nullptr, qq);
    HWND hwnd = qq->GetHwnd();
    ExpectControls(hwnd, L"QQ 登录",
                   {
                       {AccessibleRole::Label, L"Zemrath", &qq->m_lblTitle},
                       {AccessibleRole::PushButton, L"关闭", &qq->m_btnClose},
                   });
    const CSeenWindow seen = ReadAccessibleWindow(hwnd);
    ASSERT_TRUE(DoAccessibleAction(hwnd, IndexOf(seen, L"关闭")));
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
