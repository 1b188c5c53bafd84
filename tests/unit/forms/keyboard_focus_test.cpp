// The launcher's windows from the keyboard, with the pages played by the scripted engine: each
// form's control table (names, roles, Tab order); the page has the keys when its window is
// shown; Tab past the page's end goes through the window's controls and back into the page;
// Enter and Space do what a click does; Escape closes the QQ window; the focus mark is drawn
// only while a control has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/engine_scripted.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qqlogin.h"
#include "launcher_forms_fixture.h"
#include "settings/endpoints.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

std::wstring Web(const std::wstring& path) {
    return L"http://" + std::wstring(kPlatformWebHost) + path;
}

struct Row {
    const wchar_t* name;
    ControlRole role;
};

// The focusable controls in Tab order, as the player meets them.
void ExpectTabOrder(CVelForm& form, const std::vector<Row>& expected, const char* which) {
    std::vector<CVelBaseControl*> reached;
    for (CVelBaseControl* c = form.NextInTabOrder(nullptr, true); c != nullptr;
         c = form.NextInTabOrder(c, true))
        reached.push_back(c);
    ASSERT_EQ(expected.size(), reached.size()) << which;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].name, reached[i]->AccessibleName()) << which << " #" << i;
        EXPECT_EQ(expected[i].role, reached[i]->Role()) << which << " #" << i;
    }
}

// Whether the keyboard is in the page of the view (its window or one inside it).
bool PageHasKeys(const CBrowserView& view) {
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == view.GetHwnd() || IsChild(view.GetHwnd(), focus));
}

class KeyboardFocusTest : public CLauncherFormsTest {
protected:
    void ShowLoginPage() {
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
    }
    // A key as the player's keyboard gives it to the window with the focus.
    void Press(WPARAM key) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        Pump();
    }
    CFormGame& OpenGame() {
        page->BeforeNavigate(CScriptedEngine::Top(), Web(L"/s?wd_server=s1&wd_entergame=1"));
        Pump();
        EXPECT_NE(nullptr, global.CurrentGame());
        return *global.CurrentGame();
    }
    CFormLogin& login() { return global.FormLogin(); }
};

TEST_F(KeyboardFocusTest, EveryFormNamesItsControlsInVisualOrder) {
    ShowLoginPage();
    ExpectTabOrder(login(),
                   {{L"官网首页", ControlRole::Link},
                    {L"充值中心", ControlRole::Link},
                    {L"游戏论坛", ControlRole::Link},
                    {L"客服中心", ControlRole::Link},
                    {L"最小化", ControlRole::PushButton},
                    {L"关闭", ControlRole::PushButton}},
                   "login");
    EXPECT_EQ(ControlRole::Graphic, login().m_imgBack.Role());
    EXPECT_FALSE(login().m_imgBack.IsFocusable());

    CFormGame& game = OpenGame();
    ExpectTabOrder(game,
                   {{L"充值中心", ControlRole::Link},
                    {L"官网首页", ControlRole::Link},
                    {L"游戏论坛", ControlRole::Link},
                    {L"客服中心", ControlRole::Link},
                    {L"设置", ControlRole::PushButton},
                    {L"最小化到托盘", ControlRole::PushButton},
                    {L"最小化", ControlRole::PushButton},
                    {L"还原", ControlRole::PushButton},
                    {L"关闭", ControlRole::PushButton}},
                   "game");
    // Visual order is left to right along the strip.
    for (CVelBaseControl* c = game.NextInTabOrder(nullptr, true); c != nullptr;) {
        CVelBaseControl* next = game.NextInTabOrder(c, true);
        if (next != nullptr) EXPECT_LT(c->GetRect().left, next->GetRect().left);
        c = next;
    }
    EXPECT_EQ(ControlRole::Label, game.m_lblTitle.Role());
    // The toggle says what a click does now: the window opens maximised (showing the maximise
    // picture), and a double click on the strip toggles it without touching the button.
    ASSERT_TRUE(game.IsMaximized());
    ASSERT_TRUE(game.Restore());
    EXPECT_EQ(L"最大化", game.m_btnMaxRestore.AccessibleName());
    ASSERT_TRUE(game.Maximize());
    EXPECT_EQ(L"还原", game.m_btnMaxRestore.AccessibleName());

    page->OpenNewWindow(L"http://" + std::wstring(kQQConnectHost) +
                        L"/qqconn/oauth/redirect_to_login.php?state=1");
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    ExpectTabOrder(*global.CurrentQQLogin(), {{L"关闭", ControlRole::PushButton}}, "qq");
}

TEST_F(KeyboardFocusTest, TabGoesFromThePageThroughTheWindowsControlsAndBack) {
    ShowLoginPage();
    // Shown: the login window is in front and its page has the keys.
    EXPECT_EQ(login().GetHwnd(), GetForegroundWindow());
    EXPECT_TRUE(PageHasKeys(login().m_view)) << GetFocus();
    EXPECT_EQ(nullptr, login().FocusedControl());

    // Past the page's last element: the first control, then on in order.
    page->FocusLeaves(true);
    EXPECT_EQ(&login().m_btnHome, login().FocusedControl());
    EXPECT_EQ(login().GetHwnd(), GetFocus());
    for (CVelBaseControl* expected : std::vector<CVelBaseControl*>{
             &login().m_btnPay, &login().m_btnForum, &login().m_btnService, &login().m_btnMin,
             &login().m_btnClose}) {
        Press(VK_TAB);
        EXPECT_EQ(expected, login().FocusedControl());
    }
    // Past the last control: the page again, and nothing of the window keeps the mark.
    const int focusRequests = page->focusRequests;
    Press(VK_TAB);
    EXPECT_EQ(nullptr, login().FocusedControl());
    EXPECT_GT(page->focusRequests, focusRequests);
    EXPECT_TRUE(PageHasKeys(login().m_view));

    // Shift+Tab past the page's first element: the last control.
    page->FocusLeaves(false);
    EXPECT_EQ(&login().m_btnClose, login().FocusedControl());
    login().MoveFocus(false);
    EXPECT_EQ(&login().m_btnMin, login().FocusedControl());
}

TEST_F(KeyboardFocusTest, WithoutAPageTabGoesRoundTheControlsAndReachesTheRetryText) {
    // The first page fails: the window is shown with the error text and no page.
    ASSERT_TRUE(page->FailPage(global.GetLoginUrl(), static_cast<HRESULT>(0x800C0005)));
    Pump();
    EXPECT_EQ(login().GetHwnd(), GetForegroundWindow());
    EXPECT_EQ(login().GetHwnd(), GetFocus());
    std::vector<CVelBaseControl*> reached;
    for (int i = 0; i < 8; ++i) {
        Press(VK_TAB);
        reached.push_back(login().FocusedControl());
    }
    const std::vector<CVelBaseControl*> expected = {
        &login().m_btnHome, &login().m_btnPay,   &login().m_btnForum,  &login().m_btnService,
        &login().m_btnMin,  &login().m_btnClose, &login().m_lblStatus, &login().m_btnHome};
    EXPECT_EQ(expected, reached);
    // Enter on the retry text tries again, as its click does.
    ASSERT_TRUE(login().SetFocusedControl(&login().m_lblStatus));
    const size_t loads = page->navigations.size();
    Press(VK_RETURN);
    EXPECT_EQ(loads + 1, page->navigations.size());
    EXPECT_EQ(kRetryingText, login().m_lblStatus.GetText());
    // Only waiting now, the text gives up the focus and its mark.
    EXPECT_EQ(nullptr, login().FocusedControl());
}

TEST_F(KeyboardFocusTest, ATabThePageDoesNotTakeLeavesIt) {
    ShowLoginPage();
    // An engine that consumes the Tab (it moved within the page) keeps the keys.
    page->acceleratorAnswer = 1;
    PostMessageW(login().m_view.GetHwnd(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(nullptr, login().FocusedControl());
    // One that hands it back has passed its end: the window's first control comes next.
    page->acceleratorAnswer = 0;
    PostMessageW(login().m_view.GetHwnd(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(&login().m_btnHome, login().FocusedControl());
}

TEST_F(KeyboardFocusTest, EnterAndSpaceDoWhatAClickDoes) {
    ShowLoginPage();
    // Minimise: the pair goes to the taskbar, as the button's click sends it.
    ASSERT_TRUE(login().SetFocusedControl(&login().m_btnMin));
    Press(VK_RETURN);
    EXPECT_TRUE(IsIconic(global.FormBack().GetHwnd()));
    ShowWindow(global.FormBack().GetHwnd(), SW_RESTORE);
    Pump();

    // Close asks the exit question with its default; answered no, the launcher stays.
    ASSERT_TRUE(login().SetFocusedControl(&login().m_btnClose));
    TestAnswerNextMessageBox(IDNO);
    Press(VK_SPACE);
    EXPECT_EQ(kExitQuestion, TestLastMessageBox().text);
    EXPECT_TRUE(IsWindow(login().GetHwnd()));

    // Activate is the same path: the status text is a link only while it offers a retry.
    EXPECT_FALSE(login().SetFocusedControl(&login().m_lblStatus));
    login().m_lblStatus.SetText(kNetworkErrorText, false);
    login().m_lblStatus.SetClickable(true);
    EXPECT_EQ(ControlRole::Link, login().m_lblStatus.Role());
    EXPECT_EQ(kNetworkErrorText, login().m_lblStatus.AccessibleName());
    const size_t loads = page->navigations.size();
    EXPECT_TRUE(login().SetFocusedControl(&login().m_lblStatus));
    EXPECT_TRUE(login().Activate(&login().m_lblStatus));
    EXPECT_EQ(loads + 1, page->navigations.size());
    EXPECT_EQ(kRetryingText, login().m_lblStatus.GetText());
    // Retrying is no link: the keyboard leaves it.
    EXPECT_FALSE(login().m_lblStatus.IsFocusable());
    EXPECT_EQ(nullptr, login().FocusedControl());
}

TEST_F(KeyboardFocusTest, TheGameWindowOpensWithItsPageFocusedAndItsStripReachable) {
    ShowLoginPage();
    CFormGame& game = OpenGame();
    EXPECT_EQ(game.GetHwnd(), GetForegroundWindow());
    EXPECT_TRUE(PageHasKeys(game.m_view)) << GetFocus();

    CScriptedEngine* gamePage = ScriptedEngineOf(game.m_view);
    ASSERT_NE(nullptr, gamePage);
    gamePage->FocusLeaves(false);
    EXPECT_EQ(&game.m_btnClose, game.FocusedControl());
    Press(VK_TAB);  // round past the last control: the page again
    EXPECT_TRUE(PageHasKeys(game.m_view));
    gamePage->FocusLeaves(false);
    game.MoveFocus(false);
    game.MoveFocus(false);
    EXPECT_EQ(&game.m_btnMin, game.FocusedControl());
    Press(VK_RETURN);
    EXPECT_TRUE(IsIconic(game.GetHwnd()));

    // Closed (the return link), the login window is in front with its page focused.
    game.BringToFront();
    HWND gameWindow = game.GetHwnd();
    gamePage->BeforeNavigate(CScriptedEngine::Top(), Web(L"/b?wd_returnlogin=1"));
    Pump();
    EXPECT_FALSE(IsWindow(gameWindow));
    EXPECT_EQ(login().GetHwnd(), GetForegroundWindow());
    EXPECT_TRUE(PageHasKeys(login().m_view)) << GetFocus();
}

TEST_F(KeyboardFocusTest, EscapeClosesTheQQWindowFromItsPage) {
    ShowLoginPage();
    page->OpenNewWindow(L"http://" + std::wstring(kQQConnectHost) +
                        L"/qqconn/oauth/redirect_to_login.php?state=1");
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    CFormQQLogin& qq = *global.CurrentQQLogin();
    HWND qqWindow = qq.GetHwnd();
    EXPECT_TRUE(PageHasKeys(qq.m_view)) << GetFocus();
    PostMessageW(qq.m_view.GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_FALSE(IsWindow(qqWindow));
    // The player goes on in the login window, which has the keyboard again.
    EXPECT_EQ(login().GetHwnd(), GetForegroundWindow());
    EXPECT_TRUE(PageHasKeys(login().m_view)) << GetFocus();
}

// The login window painted into a bitmap of its size.
std::vector<COLORREF> Painted(CVelForm& form) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, skin::kPairWidth, skin::kPairHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    form.Paint(memory);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(skin::kPairWidth) * skin::kPairHeight);
    for (int y = 0; y < skin::kPairHeight; ++y)
        for (int x = 0; x < skin::kPairWidth; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

TEST_F(KeyboardFocusTest, TheFocusMarkShowsOnlyOnTheFocusedControl) {
    ShowLoginPage();
    const std::vector<COLORREF> rest = Painted(login());
    ASSERT_TRUE(login().SetFocusedControl(&login().m_btnClose));
    const std::vector<COLORREF> focused = Painted(login());
    const RECT mark = login().m_btnClose.GetRect();
    int marked = 0, elsewhere = 0;
    for (int y = 0; y < skin::kPairHeight; ++y) {
        for (int x = 0; x < skin::kPairWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * skin::kPairWidth + x;
            if (rest[i] == focused[i]) continue;
            const bool onFrame =
                x >= mark.left && x < mark.right && y >= mark.top && y < mark.bottom &&
                (x == mark.left || x == mark.right - 1 || y == mark.top || y == mark.bottom - 1);
            if (onFrame && focused[i] == RGB(255, 255, 0)) {
                ++marked;
            } else {
                ++elsewhere;
            }
        }
    }
    EXPECT_GT(marked, 40);  // most of the frame's perimeter of about 130 pixels
    EXPECT_EQ(0, elsewhere);
    // The focus gone (a click in the page), the window is drawn as at rest, pixel for pixel.
    ASSERT_TRUE(login().SetFocusedControl(nullptr));
    EXPECT_TRUE(Painted(login()) == rest);
}

}  // namespace
