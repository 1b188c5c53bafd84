// Every launcher window on a table of screens (small screens, panels on each side, two
// monitors with the primary one not at the origin, 150 % and 200 %): the pair, the QQ window
// and the restored game window open inside the work area of the monitor under the pointer,
// never across two, drawn at the screen's DPI and shrunk until they fit; their close buttons
// are where the player sees and clicks them; the game window maximises to the whole work area
// of its monitor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/engine_scripted.h"
#include "forms/form_login.h"
#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "platform/posix/headless/headless_driver.h"
#include "settings/endpoints.h"
#include "tests/common/skin_geometry.h"

namespace {

struct ScreenCase {
    const char* name;
    std::vector<CMonitor> monitors;
    POINT pointer;
    size_t expected;  // the monitor the windows open on
    UINT dpi = 96;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

const ScreenCase kScreens[] = {
    {"1024x768", {{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true}}, {500, 300}, 0},
    {"1280x720BottomPanel", {{{0, 0, 1280, 720}, {0, 0, 1280, 680}, true}}, {500, 300}, 0},
    {"1366x768BottomPanel40", {{{0, 0, 1366, 768}, {0, 0, 1366, 728}, true}}, {500, 300}, 0},
    {"1366x768TopPanel", {{{0, 0, 1366, 768}, {0, 32, 1366, 768}, true}}, {500, 300}, 0},
    {"1600x900TopPanel", {{{0, 0, 1600, 900}, {0, 40, 1600, 900}, true}}, {500, 300}, 0},
    {"1600x900LeftPanel", {{{0, 0, 1600, 900}, {64, 0, 1600, 900}, true}}, {500, 300}, 0},
    {"1600x900RightPanel", {{{0, 0, 1600, 900}, {0, 0, 1536, 900}, true}}, {500, 300}, 0},
    // The primary monitor on the right at the origin, the other at negative x.
    {"PrimaryRightPointerLeft",
     {{{0, 0, 1600, 900}, {0, 0, 1600, 860}, true},
      {{-1600, 0, 0, 900}, {-1600, 0, 0, 900}, false}},
     {-800, 400},
     1},
    {"PrimaryRightPointerRight",
     {{{0, 0, 1600, 900}, {0, 0, 1600, 860}, true},
      {{-1600, 0, 0, 900}, {-1600, 0, 0, 900}, false}},
     {900, 400},
     0},
    // The primary monitor on the right, not at the origin, with a top panel.
    {"PrimaryNotAtOrigin",
     {{{0, 0, 1600, 900}, {0, 0, 1600, 900}, false},
      {{1600, 0, 3200, 900}, {1600, 30, 3200, 900}, true}},
     {2400, 500},
     1},
    {"1920x1080At150", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}, {500, 300}, 0, 144},
    {"3840x2160At200", {{{0, 0, 3840, 2160}, {0, 0, 3840, 2112}, true}}, {500, 300}, 0, 192},
    {"1366x768At125", {{{0, 0, 1366, 768}, {0, 0, 1366, 728}, true}}, {500, 300}, 0, 120},
    // The pointer below the shorter monitor, on no monitor at all: the primary one.
    {"PointerOffEveryMonitor",
     {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {{1920, 0, 3200, 720}, {1920, 0, 3200, 720}, false}},
     {2500, 900},
     0},
};

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

RECT Offset(RECT r, const RECT& by) {
    OffsetRect(&r, by.left, by.top);
    return r;
}

class ScreenPlacementTest : public CLauncherFormsTest,
                            public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        CLauncherFormsTest::SetUp();
        CHeadlessDriver::SetMonitors(GetParam().monitors);
        CHeadlessDriver::SetDpi(GetParam().dpi);
        CHeadlessDriver::MoveMouse(GetParam().pointer.x, GetParam().pointer.y);
        CHeadlessDriver::PumpUntilIdle();
        work = GetParam().monitors[GetParam().expected].work;
    }
    void TearDown() override {
        if (global.CurrentGame() != nullptr && IsWindow(global.CurrentGame()->GetHwnd()))
            DestroyWindow(global.CurrentGame()->GetHwnd());
        if (global.CurrentQQLogin() != nullptr && IsWindow(global.CurrentQQLogin()->GetHwnd()))
            DestroyWindow(global.CurrentQQLogin()->GetHwnd());
        CLauncherFormsTest::TearDown();
    }
    static RECT WindowRect(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // Inside the work area (shrunk to fit when it would not), its close button too.
    void ExpectPlaced(HWND hwnd, const RECT& close) {
        const RECT r = WindowRect(hwnd);
        SCOPED_TRACE(Text(r) + " in " + Text(work));
        EXPECT_TRUE(Inside(r, work));
        EXPECT_TRUE(Inside(Offset(close, r), work)) << "close button " << Text(Offset(close, r));
        // The close button is what the player sees there, not another window.
        const RECT c = Offset(close, r);
        HWND hit = WindowFromPoint(POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2});
        EXPECT_TRUE(hit == hwnd || IsChild(hwnd, hit));
    }
};

TEST_P(ScreenPlacementTest, EveryWindowOpensInsideTheWorkAreaOfOneMonitor) {
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    HWND login = global.FormLogin().GetHwnd(), back = global.FormBack().GetHwnd();
    {
        SCOPED_TRACE("login pair");
        const RECT close = global.FormLogin().m_btnClose.GetRect();
        ExpectPlaced(login, close);
        const RECT l = WindowRect(login), b = WindowRect(back);
        EXPECT_EQ(l.left, b.left);
        EXPECT_EQ(l.top, b.top);
        EXPECT_EQ(l.right, b.right);
        EXPECT_EQ(l.bottom, b.bottom);
        // Drawn at the screen's DPI, or smaller where that does not fit; never larger.
        const double scale = global.FormLogin().Scale();
        EXPECT_LE(scale, GetParam().dpi / 96.0 + 1e-9);
        EXPECT_EQ(std::lround(skin::kPairWidth * scale), l.right - l.left);
        EXPECT_EQ(std::lround(skin::kPairHeight * scale), l.bottom - l.top);
        // The buttons and the page scale with the window.
        EXPECT_EQ(std::lround(1115 * scale), close.left);
        EXPECT_EQ(std::lround(1148 * scale), close.right);
        RECT page = {};
        GetWindowRect(global.FormLogin().m_view.GetHwnd(), &page);
        EXPECT_TRUE(Inside(page, work)) << "page " << Text(page);
        const int pageRight = skin::kPageLeft + skin::kPageWidth;
        EXPECT_EQ(std::lround(pageRight * scale) - std::lround(skin::kPageLeft * scale),
                  page.right - page.left);
        auto* engine = static_cast<CScriptedEngine*>(global.FormLogin().m_view.Engine());
        EXPECT_DOUBLE_EQ(scale, engine->zoom);
        // A click at the close button's scaled place asks the exit question.
        CHeadlessDriver::AnswerNextMessageBox(IDNO);
        const size_t asked = CHeadlessDriver::MessageBoxes().size();
        CHeadlessDriver::Click(l.left + (close.left + close.right) / 2,
                               l.top + (close.top + close.bottom) / 2);
        Pump();
        ASSERT_EQ(asked + 1, CHeadlessDriver::MessageBoxes().size());
        EXPECT_EQ(kExitQuestion, CHeadlessDriver::MessageBoxes().back().text);
        // Centred when it fits, in each direction.
        if (l.right - l.left <= work.right - work.left) {
            EXPECT_LE(std::abs((l.left - work.left) - (work.right - l.right)), 1);
        }
        if (l.bottom - l.top <= work.bottom - work.top) {
            EXPECT_LE(std::abs((l.top - work.top) - (work.bottom - l.bottom)), 1);
        }
    }

    page->OpenNewWindow(L"http://" + std::wstring(kQQConnectHost) +
                        L"/qqconn/oauth/redirect_to_login.php?state=1");
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    {
        SCOPED_TRACE("QQ window");
        ExpectPlaced(global.CurrentQQLogin()->GetHwnd(),
                     global.CurrentQQLogin()->m_btnClose.GetRect());
    }
    DestroyWindow(global.CurrentQQLogin()->GetHwnd());
    Pump();

    global.OpenGame(L"http://" + std::wstring(kPlatformWebHost) + L"/s?wd_entergame=1");
    SendMessageW(login, WM_OPENGAME, 0, 0);
    Pump();
    ASSERT_NE(nullptr, global.CurrentGame());
    CFormGame& game = *global.CurrentGame();
    HWND hwnd = game.GetHwnd();
    {
        SCOPED_TRACE("game window maximised");
        const RECT r = WindowRect(hwnd);
        EXPECT_EQ(Text(work), Text(r));
    }
    ASSERT_TRUE(game.Restore());
    {
        SCOPED_TRACE("game window restored");
        ExpectPlaced(hwnd, game.m_btnClose.GetRect());
    }
    ASSERT_TRUE(game.Maximize());
    EXPECT_EQ(Text(work), Text(WindowRect(hwnd)));

    // Moved to each other monitor, it maximises on that one.
    for (const CMonitor& m : GetParam().monitors) {
        if (m.work.left == work.left && m.work.top == work.top) continue;
        SCOPED_TRACE("game window moved to " + Text(m.rect));
        ASSERT_TRUE(game.Restore());
        SetWindowPos(hwnd, nullptr, m.work.left + 10, m.work.top + 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        ASSERT_TRUE(game.Maximize());
        EXPECT_EQ(Text(m.work), Text(WindowRect(hwnd)));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPlacementTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
