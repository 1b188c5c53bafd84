// The launcher's windows through a whole session, with the page played by the scripted
// browser engine: the first page places the pair, the start marker opens the game window,
// the return marker brings the pair back, the QQ page hands its completion to the login page.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/global_module.h"
#include "app/launcher_main.h"
#include "browser/engine_choice.h"
#include "browser/engine_scripted.h"
#include "forms/form_back.h"
#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "platform/text/utf8_codec.h"
#include "settings/data_dir.h"
#include "settings/endpoints.h"
#include "settings/ini_store.h"
#include "tests/common/skin_geometry.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

namespace {

std::wstring Web(const std::wstring& host, const std::wstring& path) {
    return L"http://" + host + path;
}

// The stored failing address as the settings file holds it (reading it through the store
// would cut it to the store's read buffer).
std::string StoredErrorUrl() {
    std::ifstream in(WideToUtf8(GetSettingsIniPath()), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("ErrorUrl=", 0) == 0) return line.substr(9, line.find_last_not_of("\r") - 8);
    return std::string();
}

class LauncherFlowTest : public CLauncherFormsTest {
protected:
    static RECT WindowRect(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    void ShowLoginPage() {
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
    }
    // A QQ click from a fresh start (the backdrop is the active window) with that TopMost
    // setting: the QQ window is visible and is what the player sees at its strip and page.
    void CheckQQWindowOnTop(int topMost) {
        global.SettingsForTesting().m_nTopMost =
            topMost;  // the pair takes the band of the setting when shown
        ShowLoginPage();
        page->OpenNewWindow(Web(kQQConnectHost, L"/qqconn/oauth/redirect_to_login.php?state=1"));
        Pump();
        ASSERT_NE(nullptr, global.CurrentQQLogin());
        HWND qqWindow = global.CurrentQQLogin()->GetHwnd();
        EXPECT_TRUE(IsWindowVisible(qqWindow));
        const RECT r = WindowRect(qqWindow);
        for (POINT p : {POINT{r.left + 100, r.top + 10},
                        POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}}) {
            HWND hit = WindowFromPoint(p);
            EXPECT_TRUE(hit == qqWindow || IsChild(qqWindow, hit))
                << p.x << "," << p.y << ": "
                << (hit == global.FormLogin().GetHwnd()          ? "login"
                    : hit == global.FormBack().GetHwnd()         ? "backdrop"
                    : IsChild(global.FormLogin().GetHwnd(), hit) ? "login page"
                                                                 : "other");
        }
    }
};

TEST_F(LauncherFlowTest, TheFirstPagePlacesThePairCentredAndShowsTheBrowser) {
    HWND login = global.FormLogin().GetHwnd();
    HWND back = global.FormBack().GetHwnd();
    EXPECT_EQ(-2000, WindowRect(login).left);
    ASSERT_EQ(1u, page->navigations.size());
    EXPECT_EQ(global.GetLoginUrl(), page->navigations[0].url);
    EXPECT_TRUE(page->navigations[0].body.empty());

    ShowLoginPage();
    const int x = skin::Centred(work.right, skin::kPairWidth),
              y = skin::Centred(work.bottom, skin::kPairHeight);
    EXPECT_EQ(x, WindowRect(login).left);
    EXPECT_EQ(y, WindowRect(login).top);
    EXPECT_EQ(x, WindowRect(back).left);
    EXPECT_EQ(y, WindowRect(back).top);
    EXPECT_TRUE(IsWindowVisible(login));
    EXPECT_TRUE(IsWindowVisible(back));
    // The taskbar button moves to the backdrop.
    EXPECT_TRUE((GetWindowLongW(back, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0);
    EXPECT_TRUE((GetWindowLongW(login, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0);
    RECT view = WindowRect(global.FormLogin().m_view.GetHwnd());
    EXPECT_EQ(x + skin::kPageLeft, view.left);
    EXPECT_EQ(y + skin::kPageTop, view.top);
    EXPECT_EQ(975, view.right - view.left);
    EXPECT_EQ(579, view.bottom - view.top);
}

TEST_F(LauncherFlowTest, MarkersGiveUserAndServerAndTheStartSignalOpensTheGame) {
    ShowLoginPage();
    const std::wstring start =
        Web(kPlatformWebHost, L"/zem/wd/start.html?wd_username=alice&wd_server=s1&wd_entergame=1");
    EXPECT_TRUE(page->BeforeNavigate(CScriptedEngine::Top(), start));  // cancelled: the page stays
    EXPECT_EQ(L"alice&wd_server=s1&wd_entergame=1", global.UserName());
    EXPECT_EQ(L"s1", global.ServerId());
    EXPECT_EQ(start, global.GameAddress());
    EXPECT_EQ(nullptr, global.CurrentGame());
    Pump();  // the posted start message opens the game window

    ASSERT_NE(nullptr, global.CurrentGame());
    HWND game = global.CurrentGame()->GetHwnd();
    EXPECT_TRUE(IsWindowVisible(game));
    EXPECT_TRUE(global.CurrentGame()->IsMaximized());
    RECT r = WindowRect(game);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(work.right, r.right);
    EXPECT_EQ(work.bottom, r.bottom);
    EXPECT_FALSE(IsWindowVisible(global.FormLogin().GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(global.FormBack().GetHwnd()));
    CScriptedEngine* gamePage = ScriptedEngineOf(global.CurrentGame()->m_view);
    ASSERT_NE(nullptr, gamePage);
    EXPECT_EQ(start, gamePage->navigations.back().url);

    // While the game is open the login page's navigations leave the game's user and server.
    EXPECT_FALSE(
        page->BeforeNavigate(CScriptedEngine::Top(), Web(kPlatformWebHost, L"/zem/wd/other.html")));
    EXPECT_EQ(L"s1", global.ServerId());
    EXPECT_EQ(L"alice&wd_server=s1&wd_entergame=1", global.UserName());
}

TEST_F(LauncherFlowTest, TheReturnMarkerClosesTheGameAndBringsThePairBack) {
    ShowLoginPage();
    page->BeforeNavigate(CScriptedEngine::Top(), Web(kPlatformWebHost, L"/s?wd_entergame=1"));
    Pump();
    ASSERT_NE(nullptr, global.CurrentGame());
    EXPECT_EQ(L"", global.ServerId());  // no server parameter: empty
    HWND game = global.CurrentGame()->GetHwnd();
    CScriptedEngine* gamePage = ScriptedEngineOf(global.CurrentGame()->m_view);
    const size_t loginLoads = page->navigations.size();

    EXPECT_FALSE(gamePage->BeforeNavigate(CScriptedEngine::Top(),
                                          Web(kPlatformWebHost, L"/b?wd_returnlogin=1")));
    Pump();
    EXPECT_FALSE(IsWindow(game));
    EXPECT_EQ(nullptr, global.CurrentGame());
    EXPECT_TRUE(IsWindowVisible(global.FormLogin().GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(global.FormBack().GetHwnd()));
    ASSERT_EQ(loginLoads + 1, page->navigations.size());  // the login page is loaded again
    EXPECT_EQ(global.GetLoginUrl(), page->navigations.back().url);

    // After the game, a failing reload is not recorded and the window is not moved again.
    SetWindowPos(global.FormBack().GetHwnd(), nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WriteIniString(L"Error", L"ErrorUrl", L"", L"");
    page->FailPage(global.GetLoginUrl(), static_cast<HRESULT>(0x800C0005));
    page->LoadPage(global.GetLoginUrl());
    Pump();
    EXPECT_EQ(L"", GetIniString(L"Error", L"ErrorUrl", L"", L""));
    EXPECT_EQ(30, WindowRect(global.FormBack().GetHwnd()).left);
}

TEST_F(LauncherFlowTest, AFailingFirstPageShowsTheErrorTextAndAClickOnItRetries) {
    HWND login = global.FormLogin().GetHwnd();
    HWND back = global.FormBack().GetHwnd();
    CVelLabel& status = global.FormLogin().m_lblStatus;
    const std::wstring url = global.GetLoginUrl();
    EXPECT_TRUE(page->FailPage(url, static_cast<HRESULT>(0x800C0005)));
    Pump();
    EXPECT_EQ(url, GetIniString(L"Error", L"ErrorUrl", L"", L""));
    // The pair is shown centred with its buttons and the error text; the page area stays
    // hidden so that the text can be seen.
    const int x = skin::Centred(work.right, skin::kPairWidth),
              y = skin::Centred(work.bottom, skin::kPairHeight);
    for (HWND hwnd : {login, back}) {
        EXPECT_TRUE(IsWindowVisible(hwnd));
        EXPECT_EQ(x, WindowRect(hwnd).left);
        EXPECT_EQ(y, WindowRect(hwnd).top);
    }
    EXPECT_TRUE((GetWindowLongW(back, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0);
    EXPECT_NE(std::wstring::npos, status.GetText().find(L"异常"));
    EXPECT_NE(x + skin::kPageLeft, WindowRect(global.FormLogin().m_view.GetHwnd()).left);
    {
        // Between and around its strokes the text shows the panel's colour, not the key
        // colour that would pass the click through to the backdrop.
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, skin::kPairWidth, skin::kPairHeight);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all = {0, 0, skin::kPairWidth, skin::kPairHeight};
        HBRUSH key = CreateSolidBrush(kKeyColour);
        FillRect(memory, &all, key);
        DeleteObject(key);
        status.Paint(memory);
        const RECT area = status.GetRect();
        EXPECT_EQ(kStatusPanelColour, GetPixel(memory, area.left + 1, area.top + 1));
        // Beyond the text, inside the label's area (474 to 794), the fill goes on.
        EXPECT_EQ(kStatusPanelColour, GetPixel(memory, 794 - 3, (area.top + area.bottom) / 2));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // The player moves the pair, then clicks the text: the page is asked for again.
    SetWindowPos(back, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    const RECT label = status.GetRect();
    const POINT inLabel = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    const size_t loads = page->navigations.size();
    EXPECT_TRUE(global.FormLogin().OnLButtonUp(0, inLabel));
    EXPECT_TRUE(global.FormLogin().m_bRetrying);
    EXPECT_EQ(std::wstring(L"正在检测您的网络环境，请稍后..."), status.GetText());
    ASSERT_EQ(loads + 1, page->navigations.size());
    EXPECT_EQ(url, page->navigations.back().url);
    // A click on the waiting text does nothing.
    EXPECT_TRUE(global.FormLogin().OnLButtonUp(0, inLabel));
    EXPECT_EQ(loads + 1, page->navigations.size());

    // Still down: the error text is back and the pair stays where the player put it.
    EXPECT_TRUE(page->FailPage(url, static_cast<HRESULT>(0x800C0005)));
    Pump();
    EXPECT_NE(std::wstring::npos, status.GetText().find(L"异常"));
    EXPECT_EQ(30, WindowRect(back).left);
    EXPECT_EQ(30, WindowRect(login).left);
    EXPECT_TRUE(IsWindowVisible(login));

    // The platform is back: the retry shows the page in place.
    EXPECT_TRUE(global.FormLogin().OnLButtonUp(0, inLabel));
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    EXPECT_EQ(30, WindowRect(login).left);
    EXPECT_EQ(40, WindowRect(login).top);
    EXPECT_TRUE(IsWindowVisible(login));
    EXPECT_TRUE(IsWindowVisible(back));
    EXPECT_EQ(30 + skin::kPageLeft, WindowRect(global.FormLogin().m_view.GetHwnd()).left);
}

// The installer's download in the login window: the page gives way to the progress text, a
// click on it asks the download to stop (the task holds the flag), and the end of the upgrade
// brings the page back.
TEST_F(LauncherFlowTest, TheUpgradesProgressReplacesThePageAndAClickOnItCancels) {
    ShowLoginPage();
    HWND login = global.FormLogin().GetHwnd();
    HWND view = global.FormLogin().m_view.GetHwnd();
    CVelLabel& status = global.FormLogin().m_lblStatus;
    ASSERT_TRUE(IsWindowVisible(view));
    global.UpgradeCancel()->store(false);

    PostMessageW(login, WM_UPGRADEPROGRESS, 30, 0);
    Pump();
    EXPECT_EQ(UpgradeProgressText(30), status.GetText());
    EXPECT_FALSE(IsWindowVisible(view));
    EXPECT_TRUE(IsWindowVisible(login));

    const RECT label = status.GetRect();
    EXPECT_TRUE(global.FormLogin().OnLButtonUp(
        0, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2}));
    EXPECT_TRUE(global.UpgradeCancel()->load());
    EXPECT_EQ(std::wstring(kUpgradeCancellingText), status.GetText());
    // Blocks still arriving do not hide that the cancel is on its way.
    PostMessageW(login, WM_UPGRADEPROGRESS, 31, 0);
    Pump();
    EXPECT_EQ(std::wstring(kUpgradeCancellingText), status.GetText());

    PostMessageW(login, WM_UPGRADEENDED, 0, 0);
    Pump();
    EXPECT_EQ(L"", status.GetText());
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_TRUE(IsWindowVisible(login));
    global.UpgradeCancel()->store(false);
}

TEST_F(LauncherFlowTest, AFailingAddressIsStoredCutToABoundedLength) {
    const std::wstring base = global.GetLoginUrl() + L"&x=";
    for (size_t length :
         {size_t{100}, kMaxStoredErrorUrl, kMaxStoredErrorUrl + 1, size_t{1200000}}) {
        SCOPED_TRACE(length);
        std::wstring url = base;
        url.resize(length, L'a');
        EXPECT_TRUE(page->FailPage(url, static_cast<HRESULT>(0x800C0005)));
        EXPECT_EQ(WideToUtf8(url.substr(0, kMaxStoredErrorUrl)), StoredErrorUrl());
    }
    // The settings file still takes later writes.
    WriteIniString(L"Common", L"Probe", L"1", L"");
    EXPECT_EQ(1, GetIniInt(L"Common", L"Probe", 0, L""));
}

TEST_F(LauncherFlowTest, TheQQPageOpensItsWindowAndHandsTheCompletionToTheLoginPage) {
    ShowLoginPage();
    const std::wstring qq = Web(kQQConnectHost, L"/qqconn/oauth/redirect_to_login.php?state=1");
    page->OpenNewWindow(qq);
    EXPECT_EQ(qq, global.QQAddress());
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    HWND qqWindow = global.CurrentQQLogin()->GetHwnd();
    RECT r = WindowRect(qqWindow);
    EXPECT_EQ(skin::Centred(work.right, skin::kQQWidth), r.left);
    EXPECT_EQ(skin::Centred(work.bottom, skin::kQQHeight), r.top);
    EXPECT_EQ(skin::kQQWidth, r.right - r.left);
    CScriptedEngine* qqPage = ScriptedEngineOf(global.CurrentQQLogin()->m_view);
    ASSERT_NE(nullptr, qqPage);
    EXPECT_EQ(qq, qqPage->navigations.back().url);

    const std::wstring done = Web(kAccountHost, L"/login?go=abc&wd_returnlogin=1");
    qqPage->BeforeNavigate(CScriptedEngine::Top(), done);
    Pump();
    EXPECT_FALSE(IsWindow(qqWindow));
    EXPECT_EQ(done, page->navigations.back().url);
}

TEST_F(LauncherFlowTest, TheQQWindowOpensOnTopOfAnOrdinaryPair) { CheckQQWindowOnTop(0); }

TEST_F(LauncherFlowTest, TheQQWindowOpensOnTopOfATopmostPair) { CheckQQWindowOnTop(1); }

TEST_F(LauncherFlowTest, AnEarlierQQWindowKeepsItsCloseButtonAfterASecondOne) {
    ShowLoginPage();
    const std::wstring qq = Web(kQQConnectHost, L"/qqconn/oauth/redirect_to_login.php?state=1");
    page->OpenNewWindow(qq);
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    CFormQQLogin* first = global.CurrentQQLogin();
    HWND firstWindow = first->GetHwnd();
    // The second click comes after the interval in which the view passes on only one request
    // to open a page elsewhere.
    auto now = std::make_shared<uint64_t>(0);
    global.FormLogin().m_view.SetClockForTesting([now] { return *now; });
    *now += CBrowserView::kBlockedReportIntervalMs;
    page->OpenNewWindow(qq);
    Pump();
    ASSERT_NE(first, global.CurrentQQLogin());
    HWND secondWindow = global.CurrentQQLogin()->GetHwnd();
    // Through the router, as the system delivers them: Alt+F4 and the close button of the
    // earlier window close it, and only it.
    const RECT close = first->m_btnClose.GetRect();
    const LPARAM at = MAKELPARAM((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    SendMessageW(firstWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(firstWindow, WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_TRUE(IsWindow(secondWindow));
    SendMessageW(secondWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(secondWindow));
    EXPECT_TRUE(IsWindow(global.FormLogin().GetHwnd()));
}

TEST_F(LauncherFlowTest, StartSignalsWhileTheGameIsOpenNeverOpenASecondGameWindow) {
    ShowLoginPage();
    const std::wstring start = Web(kPlatformWebHost, L"/s?wd_server=s1&wd_entergame=1");
    // Twice before the loop runs, then many times more from a page that keeps signalling.
    page->BeforeNavigate(CScriptedEngine::Top(), start);
    page->BeforeNavigate(CScriptedEngine::Top(), start);
    Pump();
    ASSERT_NE(nullptr, global.CurrentGame());
    CFormGame* game = global.CurrentGame();
    HWND gameWindow = game->GetHwnd();
    game->HideToTray();
    Pump();
    for (int i = 0; i < 10; ++i) page->BeforeNavigate(CScriptedEngine::Top(), start);
    Pump();
    EXPECT_EQ(game, global.CurrentGame());
    EXPECT_TRUE(IsWindowVisible(gameWindow));  // brought back to the front
    EXPECT_FALSE(IsWindowVisible(global.FormLogin().GetHwnd()));
    // Its close button still works and brings the login pair back.
    TestAnswerNextMessageBox(IDYES);
    SendMessageW(gameWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(gameWindow));
    EXPECT_EQ(nullptr, global.CurrentGame());
    EXPECT_TRUE(IsWindowVisible(global.FormLogin().GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(global.FormBack().GetHwnd()));
}

}  // namespace
