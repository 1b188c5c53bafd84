// The launcher's windows drawn at the scales of common screens (125 %, 150 %, 200 %) and shrunk
// to fit small ones: on the composed screen no pixel of the pair, the game window's strip or
// the QQ window shows the key colour or a blend of it, at 200 % the buttons are the 2x art
// pixel for pixel, every button is where it is drawn (hit tests and what the mouse reaches),
// and a move to a monitor of another DPI lays the pair out again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "browser/engine_scripted.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qqlogin.h"
#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/surface.h"
#include "res/resource.h"
#include "settings/endpoints.h"
#include "ui/scaled_art.h"

namespace {

struct ScaleCase {
    const char* name;
    int width, height;
    RECT work;
    UINT dpi;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) { return out << c.name; }

const ScaleCase kScales[] = {
    {"At100", 1600, 900, {0, 0, 1600, 860}, 96},
    {"At125", 1920, 1200, {0, 0, 1920, 1160}, 120},
    {"At150", 2560, 1440, {0, 0, 2560, 1400}, 144},
    {"At200", 3840, 2160, {0, 0, 3840, 2112}, 192},
    // Shrunk to fit: fit factors below 1, alone and with a DPI.
    {"1024x768", 1024, 768, {0, 0, 1024, 768}, 96},
    {"1366x768BottomPanel", 1366, 768, {0, 0, 1366, 728}, 96},
    {"1920x1080At150", 1920, 1080, {0, 0, 1920, 1040}, 144},
};

bool IsKey(COLORREF c) { return c == kKeyColour; }
// A blend of the key into dark art: strong red and blue over a weaker green.
bool IsPinkish(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return r > 160 && b > 160 && g < r - 50 && g < b - 50;
}

class ScaledSkinTest : public CLauncherFormsTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override {
        CLauncherFormsTest::SetUp();
        const ScaleCase& c = GetParam();
        CHeadlessDriver::SetScreen(c.width, c.height, c.work);
        CHeadlessDriver::SetDpi(c.dpi);
        CHeadlessDriver::MoveMouse(c.width / 2, c.height / 2);
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
        CHeadlessDriver::PumpUntilIdle();
        login = global.FormLogin().GetHwnd();
        GetWindowRect(login, &pair);
    }
    // The screen as composed now, as a COLORREF.
    COLORREF Pixel(int x, int y) const {
        const uint32_t p = screen.At(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    void ComposeScreen() { CHeadlessDriver::Compose(screen); }

    HWND login = nullptr;
    RECT pair = {};
    CSurface screen;
};

TEST_P(ScaledSkinTest, ThePairIsDrawnAtItsScaleWithoutAnyKeyColouredPixel) {
    const ScaleCase& c = GetParam();
    const double scale = global.FormLogin().Scale();
    const double dpiScale = c.dpi / 96.0;
    EXPECT_LE(scale, dpiScale + 1e-9);
    EXPECT_GT(scale, 0.5);
    EXPECT_EQ(std::lround(1266 * scale), pair.right - pair.left);
    EXPECT_GE(pair.left, c.work.left);
    EXPECT_GE(pair.top, c.work.top);
    EXPECT_LE(pair.right, c.work.right);
    EXPECT_LE(pair.bottom, c.work.bottom);

    ComposeScreen();
    int keyed = 0, pinkish = 0;
    for (int y = pair.top; y < pair.bottom; ++y)
        for (int x = pair.left; x < pair.right; ++x) {
            const COLORREF pixel = Pixel(x, y);
            if (IsKey(pixel)) ++keyed;
            if (IsPinkish(pixel)) ++pinkish;
        }
    EXPECT_EQ(0, keyed);
    EXPECT_EQ(0, pinkish);
}

TEST_P(ScaledSkinTest, EveryButtonIsWhereItIsDrawn) {
    CFormLogin& form = global.FormLogin();
    for (CVelButton* button : {&form.m_btnClose, &form.m_btnMin, &form.m_btnHome, &form.m_btnPay,
                               &form.m_btnService, &form.m_btnForum}) {
        const RECT r = button->GetRect();
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top));
        // Its pictures are its rectangle's size at this scale.
        EXPECT_EQ(r.right - r.left, button->GetImageWidth());
        EXPECT_EQ(r.bottom - r.top, button->GetImageHeight());
        const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        EXPECT_EQ(button, form.HitTest(centre));
        // The mouse there reaches the login window, not a key-coloured hole in it.
        EXPECT_EQ(login, WindowFromPoint(POINT{pair.left + centre.x, pair.top + centre.y}));
    }
    // A click on the minimise button at its scaled place minimises the pair.
    const RECT m = form.m_btnMin.GetRect();
    CHeadlessDriver::Click(pair.left + (m.left + m.right) / 2, pair.top + (m.top + m.bottom) / 2);
    Pump();
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_TRUE(IsIconic(global.FormBack().GetHwnd()));
}

TEST_P(ScaledSkinTest, AtTwoHundredPercentTheButtonsAreTheTwiceArt) {
    if (GetParam().dpi != 192) GTEST_SKIP() << "only at 200 %";
    ASSERT_DOUBLE_EQ(2.0, global.FormLogin().Scale());
    HBITMAP art = LoadBitmapW(GetModuleHandleW(nullptr),
                              MAKEINTRESOURCEW(IDB_LOGIN_CLOSE + ZEM_RES_2X_OFFSET));
    CPixels pixels;
    ASSERT_TRUE(ReadBitmapPixels(art, pixels));
    DeleteObject(art);
    const RECT r = global.FormLogin().m_btnClose.GetRect();
    ASSERT_EQ(pixels.width, r.right - r.left);
    ComposeScreen();
    int compared = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint8_t* p = &pixels.bgra[(static_cast<size_t>(y) * pixels.width + x) * 4];
            const COLORREF expected = RGB(p[2], p[1], p[0]);
            if (expected == kKeyColour) continue;
            ++compared;
            ASSERT_EQ(expected, Pixel(pair.left + r.left + x, pair.top + r.top + y))
                << x << "," << y;
        }
    EXPECT_GT(compared, 100);
}

// The game window's strip and the QQ window at the scale: every picture fills its control at
// the scale, the strip is scaled, and neither window shows the key or a blend of it.
TEST_P(ScaledSkinTest, TheGameAndQQWindowsAreDrawnAtTheScaleWithoutKeyColour) {
    global.OpenGame(L"http://" + std::wstring(kPlatformWebHost) + L"/s?wd_entergame=1");
    SendMessageW(login, WM_OPENGAME, 0, 0);
    Pump();
    ASSERT_NE(nullptr, global.CurrentGame());
    CFormGame& game = *global.CurrentGame();
    const double scale = game.Scale();
    EXPECT_LE(scale, GetParam().dpi / 96.0 + 1e-9);
    EXPECT_EQ(std::lround(27 * scale), game.m_imgBack.GetRect().bottom);
    for (CVelButton* b : {&game.m_btnClose, &game.m_btnMin, &game.m_btnMaxRestore, &game.m_btnTray,
                          &game.m_btnSettings, &game.m_btnHome}) {
        const RECT r = b->GetRect();
        EXPECT_EQ(r.right - r.left, b->GetImageWidth());
        EXPECT_GT(r.bottom, 0);
    }
    CHeadlessDriver::PumpUntilIdle();
    RECT strip = {};
    GetWindowRect(game.GetHwnd(), &strip);
    strip.bottom = strip.top + game.m_imgBack.GetRect().bottom;
    ComposeScreen();
    int bad = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            if (IsKey(Pixel(x, y)) || IsPinkish(Pixel(x, y))) ++bad;
    EXPECT_EQ(0, bad) << "in the game window's strip";

    global.OpenQQLogin(L"http://" + std::wstring(kPlatformWebHost) + L"/qq");
    SendMessageW(login, WM_OPENQQLOGIN, 0, 0);
    Pump();
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    CFormQQLogin& qq = *global.CurrentQQLogin();
    RECT window = {};
    GetWindowRect(qq.GetHwnd(), &window);
    EXPECT_EQ(std::lround(800 * qq.Scale()), window.right - window.left);
    EXPECT_GE(window.left, GetParam().work.left);
    EXPECT_LE(window.bottom, GetParam().work.bottom);
    EXPECT_EQ(qq.m_btnClose.GetRect().right - qq.m_btnClose.GetRect().left,
              qq.m_btnClose.GetImageWidth());
    CHeadlessDriver::PumpUntilIdle();
    ComposeScreen();
    bad = 0;
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x)
            if (IsKey(Pixel(x, y)) || IsPinkish(Pixel(x, y))) ++bad;
    EXPECT_EQ(0, bad) << "in the QQ window";
    for (HWND hwnd : {qq.GetHwnd(), game.GetHwnd()})
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledSkinTest, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

// Moved to a monitor of another DPI, each window of the pair takes the new scale at the place
// the system suggests: twice the size, its buttons and page laid out again, the page zoomed.
TEST_F(CLauncherFormsTest, AMoveToAnotherDpiLaysThePairOutAgain) {
    CHeadlessDriver::SetMonitors({{{0, 0, 1600, 900}, {0, 0, 1600, 860}, true},
                                  {{1600, 0, 4160, 1440}, {1600, 0, 4160, 1400}, false}});
    ASSERT_TRUE(page->PlayLastNavigation());
    Pump();
    CFormLogin& form = global.FormLogin();
    ASSERT_DOUBLE_EQ(1.0, form.Scale());
    RECT suggested = {1700, 40, 1700 + 1899, 40 + 1221};
    for (HWND hwnd : {global.FormBack().GetHwnd(), form.GetHwnd()})
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_DOUBLE_EQ(1.5, form.Scale());
    EXPECT_DOUBLE_EQ(1.5, global.FormBack().Scale());
    for (HWND hwnd : {global.FormBack().GetHwnd(), form.GetHwnd()}) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(1700, r.left);
        EXPECT_EQ(40, r.top);
        EXPECT_EQ(1899, r.right - r.left);
        EXPECT_EQ(1221, r.bottom - r.top);
    }
    const RECT close = form.m_btnClose.GetRect();
    EXPECT_EQ(std::lround(1115 * 1.5), close.left);
    EXPECT_EQ(close.right - close.left, form.m_btnClose.GetImageWidth());
    RECT view = {};
    GetWindowRect(form.m_view.GetHwnd(), &view);
    EXPECT_EQ(1700 + std::lround(147 * 1.5), view.left);
    EXPECT_DOUBLE_EQ(1.5, page->zoom);
}

}  // namespace
