// A window on a display of device scale 2: every drawing call also draws its device picture
// at twice the resolution — bitmaps from their 2x variants, other pictures pixel for pixel
// (never smoothed), text laid out again at the finer size — and the window's shape is cut
// from that picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"
#include "platform/posix/window_shape.h"
#include "platform/posix/zem_device_picture.h"
#include "res/resource.h"
#include "tests/unit/platform/test_window.h"

namespace {

const COLORREF kKey = RGB(255, 128, 255);
const uint32_t kKeyPixel = 0xFF80FF;
const COLORREF kBackground = RGB(10, 20, 30);

CWindow& W(HWND h) { return *CWindowManager::Get().Find(h); }

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// A colour-keyed window at device scale 2 whose painting fills it with kBackground.
HWND ScaledWindow(TestWindows& t, int width, int height) {
    t.paintColor = kBackground;
    HWND h = t.Create(40, 30, width, height, WS_POPUP, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(h, kKey, 0, LWA_COLORKEY));
    ZemSetDeviceScale(&W(h), 2);
    ShowWindow(h, SW_SHOWNA);
    CHeadlessDriver::PumpUntilIdle();
    return h;
}

// Draws the bitmap resource keyed at (x, y) of the window, as the launcher's buttons do.
void DrawKeyed(HWND h, int id, int x, int y, SIZE* size) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    *size = SIZE{info.bmWidth, info.bmHeight};
    HDC dc = GetDC(h), memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(TransparentBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth,
                               info.bmHeight, kKey));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(h, dc);
    DeleteObject(bitmap);
}

// The pixels of a bitmap resource.
CSurface Pixels(int id) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    CSurface s;
    s.Allocate(info.bmWidth, info.bmHeight, false);
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) s.Row(y)[x] = PixelFromColor(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return s;
}

}  // namespace

// The round close and minimise buttons, whose edges showed a rim of key colour when the 1x
// picture was enlarged with smoothing: the device picture is the 2x art, exactly, with the
// window's own pixels where the art is keyed; the logical picture is still the 1x art.
TEST(DeviceScale, AKeyedBitmapDrawsItsTwiceFinerVariantIntoTheDevicePicture) {
    for (int id : {IDB_LOGIN_CLOSE, IDB_LOGIN_MIN, IDB_GAME_CLOSE_HOVER, IDB_GAME_SETTINGS}) {
        SCOPED_TRACE(id);
        TestWindows t;
        HWND h = ScaledWindow(t, 80, 60);
        SIZE size{};
        DrawKeyed(h, id, 7, 5, &size);
        const CSurface one = Pixels(id), two = Pixels(id + ZEM_RES_2X_OFFSET);
        ASSERT_EQ(2 * size.cx, two.width);
        CWindow& w = W(h);
        ASSERT_EQ(160, w.device.width);
        ASSERT_EQ(120, w.device.height);
        int wrong = 0, keyShown = 0;
        for (int y = 0; y < two.height; ++y)
            for (int x = 0; x < two.width; ++x) {
                const uint32_t art = Rgb(two.At(x, y)), shown = Rgb(w.device.At(14 + x, 10 + y));
                const uint32_t want = art == kKeyPixel ? PixelFromColor(kBackground) : art;
                wrong += shown != want;
                keyShown += shown == kKeyPixel;
            }
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(0, keyShown);
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x) {
                const uint32_t art = Rgb(one.At(x, y));
                if (art != kKeyPixel) {
                    ASSERT_EQ(art, Rgb(w.surface.At(7 + x, 5 + y)));
                }
            }
    }
}

// Without a variant (a bitmap made in memory) every pixel becomes a 2x2 block of itself, and a
// fill covers the doubled rectangle: no pixel of the device picture is a mixture.
TEST(DeviceScale, APictureWithoutAVariantAndAFillArePixelDoubled) {
    TestWindows t;
    HWND h = ScaledWindow(t, 40, 30);
    HDC dc = GetDC(h), memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 6, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            RECT one{x, y, x + 1, y + 1};
            HBRUSH brush = CreateSolidBrush((x + y) % 2 ? kKey : RGB(200, 40 * x, 60 * y));
            FillRect(memory, &one, brush);
            DeleteObject(brush);
        }
    ASSERT_TRUE(TransparentBlt(dc, 3, 2, 6, 4, memory, 0, 0, 6, 4, kKey));
    RECT r{20, 10, 25, 13};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &r, green);
    DeleteObject(green);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(h, dc);

    const CWindow& w = W(h);
    int mismatched = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    mismatched += Rgb(w.device.At(2 * x + i, 2 * y + j)) != Rgb(w.surface.At(x, y));
    EXPECT_EQ(0, mismatched);
    EXPECT_EQ(0x00FF00u, Rgb(w.device.At(40, 20)));
    EXPECT_EQ(0x00FF00u, Rgb(w.device.At(49, 25)));
    EXPECT_EQ(PixelFromColor(kBackground), Rgb(w.device.At(50, 26)));
}

// Text is laid out again at twice the size: its ink covers about twice the width and height,
// and its edges have the finer resolution (2x2 blocks that are not of one colour).
TEST(DeviceScale, TextIsDrawnAtTheDeviceResolution) {
    TestWindows t;
    HWND h = ScaledWindow(t, 200, 40);
    HDC dc = GetDC(h);
    HFONT font =
        CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{0, 0, 200, 40};
    DrawTextW(dc, L"进入游戏 Enter", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(h, dc);

    const CWindow& w = W(h);
    auto inkWidth = [](const CSurface& s) {
        int left = s.width, right = -1;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (Rgb(s.At(x, y)) != PixelFromColor(kBackground)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    const int one = inkWidth(w.surface), two = inkWidth(w.device);
    ASSERT_GT(one, 40);
    EXPECT_NEAR(2 * one, two, 6);
    int mixedBlocks = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t a = w.device.At(2 * x, 2 * y);
            mixedBlocks += a != w.device.At(2 * x + 1, 2 * y) || a != w.device.At(2 * x, 2 * y + 1);
        }
    EXPECT_GT(mixedBlocks, 50);
}

// The shape is cut from the device picture, so a round button's edge is cut to the device
// pixel; a resize keeps the device picture at twice the window's size.
TEST(DeviceScale, TheShapeIsCutAtTheDeviceResolutionAndAResizeKeepsTheScale) {
    TestWindows t;
    HWND h = ScaledWindow(t, 50, 45);
    HDC dc = GetDC(h);
    RECT all{0, 0, 50, 45};
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(dc, &all, key);
    DeleteObject(key);
    ReleaseDC(h, dc);
    SIZE size{};
    DrawKeyed(h, IDB_LOGIN_CLOSE, 4, 6, &size);
    CWindow& w = W(h);
    CWindowShape shape;
    ASSERT_TRUE(shape.Update(w, nullptr));
    EXPECT_EQ(2, shape.Scale());
    ASSERT_EQ(90u, shape.Rows().size());
    int wrong = 0, oddEdges = 0;
    for (int y = 0; y < 90; ++y) {
        std::string solid(100, '.');
        for (const auto& [x0, x1] : shape.Rows()[y]) {
            solid.replace(x0, x1 - x0, x1 - x0, '#');
            oddEdges += x0 % 2;
        }
        for (int x = 0; x < 100; ++x)
            wrong += (solid[x] == '#') != (Rgb(w.device.At(x, y)) != kKeyPixel);
    }
    EXPECT_EQ(0, wrong);
    EXPECT_GT(oddEdges, 0) << "the edge follows logical pixels only";

    SetWindowPos(h, nullptr, 0, 0, 70, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(140, W(h).device.width);
    EXPECT_EQ(40, W(h).device.height);
    ZemSetDeviceScale(&W(h), 1);
    EXPECT_EQ(nullptr, W(h).device.bits);
}

namespace {

// A 32-bit top-down section of the given size, each pixel from pixel(x, y).
template <typename Pixel>
HBITMAP Section(int width, int height, Pixel pixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p[y * width + x] = pixel(x, y);
    return b;
}

}  // namespace

// A per-pixel-alpha picture whose bitmap carries a finer picture at the window's scale is
// kept at both resolutions: the display shows the finer one and cuts its shape from it (the
// backdrop's soft edge was the 1x picture enlarged and smoothed). A finer picture of another
// scale, or one of the wrong size, is not used.
TEST(DeviceScale, ALayeredPictureWithAFinerVariantIsShownAndCutAtTheDeviceResolution) {
    // Logical: opaque grey; finer: a diagonal of transparent pixels no logical pixel has.
    auto grey = [](int, int) { return 0xFF808080u; };
    auto fine = [](int x, int y) { return x == y ? 0u : 0xFF000000u | (x * 4) << 8 | y * 4; };
    struct Case {
        const char* name;
        int windowScale, detailScale, fineWidth;
        bool finerShown;
    } cases[] = {
        {"same scale", 2, 2, 24, true},
        {"window at another scale", 3, 2, 24, false},
        {"window not scaled", 1, 2, 24, false},
        {"finer picture of the wrong size", 2, 2, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindows t;
        HWND h = t.Create(10, 10, 12, 8, WS_POPUP, WS_EX_LAYERED);
        ZemSetDeviceScale(&W(h), c.windowScale);
        HBITMAP logical = Section(12, 8, grey);
        {
            std::vector<uint32_t> finer(static_cast<size_t>(c.fineWidth) * 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < c.fineWidth; ++x) finer[y * c.fineWidth + x] = fine(x, y);
            EXPECT_EQ(c.fineWidth == 24, ZemSetBitmapDetail(logical, finer.data(), c.fineWidth, 16,
                                                            c.detailScale) != FALSE);
        }  // the bitmap keeps a copy
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, logical);
        SIZE size{12, 8};
        POINT origin{10, 10}, from{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ASSERT_TRUE(
            UpdateLayeredWindow(h, nullptr, &origin, &size, memory, &from, 0, &blend, ULW_ALPHA));
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(logical);
        ShowWindow(h, SW_SHOWNA);
        CHeadlessDriver::PumpUntilIdle();

        CWindow& w = W(h);
        EXPECT_EQ(0xFF808080u, w.ulw.At(5, 5));  // hit tests and composition read this one
        int scale = 0;
        const CSurface& shown = ZemShownPicture(w, &scale);
        CWindowShape shape;
        ASSERT_TRUE(shape.Update(w, nullptr));
        if (!c.finerShown) {
            EXPECT_EQ(1, scale);
            EXPECT_EQ(&w.ulw, &shown);
            EXPECT_EQ(1, shape.Scale());
            continue;
        }
        ASSERT_EQ(2, scale);
        ASSERT_EQ(24, shown.width);
        ASSERT_EQ(16, shown.height);
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) wrong += shown.At(x, y) != fine(x, y);
        EXPECT_EQ(0, wrong);
        ASSERT_EQ(2, shape.Scale());
        ASSERT_EQ(16u, shape.Rows().size());
        for (int y = 0; y < 16; ++y) {
            CWindowShape::Row want;
            if (y > 0) want.emplace_back(0, y);
            if (y < 23) want.emplace_back(y + 1, 24);
            EXPECT_EQ(want, shape.Rows()[y]) << "row " << y;
        }
        // Back at scale 1 the logical picture is shown again.
        ZemSetDeviceScale(&w, 1);
        EXPECT_EQ(&w.ulw, &ZemShownPicture(w, &scale));
        EXPECT_EQ(1, scale);
    }
}
