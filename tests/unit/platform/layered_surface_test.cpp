// A window shown by UpdateLayeredWindow keeps only its picture: the paint surface it never
// uses is given up, even across a resize, and comes back when layering is taken away.
#include <gtest/gtest.h>

#include "platform/posix/headless/composer.h"
#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/window_manager.h"
#include "tests/common/layered_picture.h"
#include "tests/unit/platform/test_window.h"

namespace {

TEST(LayeredSurface, APictureWindowHoldsOnlyItsPictureAndPaintsAgainWhenUnlayered) {
    TestWindows t;
    t.paintColor = RGB(0, 0, 255);
    HWND h = t.Create(10, 10, 120, 80, WS_POPUP, WS_EX_LAYERED);
    ShowWindow(h, SW_SHOWNA);
    ASSERT_TRUE(zemtest::ShowLayeredPicture(h, 120, 80, 0xFF00FF00u));
    CHeadlessDriver::PumpUntilIdle();
    CWindow* w = CWindowManager::Get().Find(h);
    EXPECT_EQ(w->surface.bits, nullptr);
    EXPECT_EQ(w->ulw.width, 120);
    CSurface screen;
    ZemComposeScreen(screen);
    EXPECT_EQ(screen.At(50, 50) & 0xFFFFFF, 0x00FF00u);

    // A bigger picture resizes the window: still no paint surface.
    ASSERT_TRUE(zemtest::ShowLayeredPicture(h, 200, 100, 0xFF00FF00u));
    CHeadlessDriver::PumpUntilIdle();
    EXPECT_EQ(CWindowManager::Get().Find(h)->surface.bits, nullptr);
    // Drawing through a window DC meanwhile finds nothing to draw on and harms nothing.
    HDC dc = GetDC(h);
    RECT r{0, 0, 50, 50};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(h, dc);

    SetWindowLongW(h, GWL_EXSTYLE, 0);
    CHeadlessDriver::PumpUntilIdle();
    w = CWindowManager::Get().Find(h);
    ASSERT_NE(w->surface.bits, nullptr);
    EXPECT_EQ(w->surface.width, 200);
    EXPECT_EQ(w->surface.height, 100);
    ZemComposeScreen(screen);
    EXPECT_EQ(screen.At(60, 60) & 0xFFFFFF, 0x0000FFu);  // painted by its WM_PAINT again
}

TEST(LayeredSurface, APictureTakesTheSourcesPixelsFromItsOffsetAndNothingPastTheSource) {
    TestWindows t;
    HWND h = t.Create(10, 10, 4, 3, WS_POPUP, WS_EX_LAYERED);
    HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto source = [](int x, int y) { return 0x80000000u | static_cast<uint32_t>(y * 16 + x + 1); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) static_cast<uint32_t*>(bits)[y * 4 + x] = source(x, y);
    HGDIOBJ old = SelectObject(mem, dib);
    struct Case {
        DWORD flags;
        BYTE constant;
        uint32_t (*expected)(uint32_t);
    } cases[] = {
        {ULW_ALPHA, 255, [](uint32_t p) { return p; }},  // copied as it is
        {ULW_ALPHA, 0, [](uint32_t) { return 0u; }},     // scaled to nothing
        {ULW_OPAQUE, 255, [](uint32_t p) { return p | 0xFF000000u; }},
    };
    for (const Case& c : cases) {
        POINT from{1, 1};
        SIZE size{4, 3};  // one column and one row past the source
        BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
        ASSERT_TRUE(UpdateLayeredWindow(h, screen, nullptr, &size, mem, &from, 0, &blend, c.flags));
        const CSurface& picture = CWindowManager::Get().Find(h)->ulw;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x + 1 < 4 && y + 1 < 3;
                EXPECT_EQ(inside ? c.expected(source(x + 1, y + 1)) : 0u, picture.At(x, y))
                    << c.flags << " " << x << "," << y;
            }
        }
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

}  // namespace
