// The cached window shape against the per-pixel hole test it replaces: every scene must give
// the same solid pixels, a move must cost no scan, and changed pixels rescan only their rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_shape.h"
#include "tests/unit/platform/test_window.h"

namespace {

const COLORREF kKey = RGB(255, 128, 255);

// Dereferences the result of Find unchecked, so it is for handles of live windows only.
CWindow& W(HWND h) { return *CWindowManager::Get().Find(h); }

// Scattered key-coloured pixels and runs of them, the same on every run.
void FillPattern(CSurface& s, uint32_t keyPixel, uint32_t seed) {
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // One step of a linear congruential generator in wrapping 32-bit arithmetic: the same
            // seed and size give the same picture, another seed a different one.
            seed = seed * 1103515245u + 12345u;
            // About a third of the pixels are key-coloured by chance. In rows 0, 7, 14 and so on,
            // columns 11 to 39 also form one unbroken run.
            bool key = ((seed >> 16) % 3) == 0 || (y % 7 == 0 && x > 10 && x < 40);
            s.Row(y)[x] = key ? (0xFF000000u | keyPixel) : (0xFF000000u | ((seed >> 8) & 0xFFFFFF));
        }
    }
}

// How many pixels the spans and IsHole disagree on.
int Disagreements(const CWindowShape& shape, CWindow& w) {
    int wrong = 0;
    for (int y = 0; y < w.Height(); ++y) {
        std::string solid(static_cast<std::size_t>(w.Width()), '.');
        // Spans are half-open: a span {3, 7} marks the four columns 3 to 6.
        for (const auto& [x0, x1] : shape.Rows()[y]) solid.replace(x0, x1 - x0, x1 - x0, '#');
        for (int x = 0; x < w.Width(); ++x) {
            // Solid and hole must be opposites, so equality is the error: a '#' that IsHole calls
            // a hole, or a '.' that it does not.
            if ((solid[x] == '#') == CWindowManager::Get().IsHole(&w, x, y)) ++wrong;
        }
    }
    return wrong;
}

// Adds the boxes up without looking for overlaps. A pixel covered twice counts twice, so comparing
// the sum with the number of solid pixels also catches overlapping boxes.
int BoxArea(const CWindowShape& shape) {
    int area = 0;
    for (const auto& b : shape.Boxes()) area += b.width * b.height;
    return area;
}

enum class Scene {
    kColourKey,
    kColourKeyWithChildren,
    kPicture,
    kNoPictureYet,
    kClickThrough,
    kNotLayered
};

class WindowShapeScenes : public testing::TestWithParam<Scene> {};

TEST_P(WindowShapeScenes, SpansMatchThePixelTestAndAMoveCostsNoScan) {
    TestWindows t;
    const Scene scene = GetParam();
    DWORD ex = scene == Scene::kNotLayered ? 0 : WS_EX_LAYERED;
    if (scene == Scene::kClickThrough) ex |= WS_EX_TRANSPARENT;
    HWND h = t.Create(100, 50, 90, 60, WS_POPUP, ex);
    if (scene == Scene::kColourKey || scene == Scene::kColourKeyWithChildren ||
        scene == Scene::kClickThrough) {
        ASSERT_TRUE(SetLayeredWindowAttributes(h, kKey, 0, LWA_COLORKEY));
    }
    if (scene == Scene::kColourKeyWithChildren) {
        t.Create(5, 5, 30, 20, WS_CHILD | WS_VISIBLE, 0, h);
        // Only its left 30 columns and top 30 rows lie inside the 90 by 60 window.
        t.Create(60, 30, 50, 50, WS_CHILD | WS_VISIBLE, 0, h);  // reaches past the window
        t.Create(40, 0, 20, 60, WS_CHILD, 0, h);                // hidden: the key shows through
    }
    if (scene == Scene::kPicture) {
        HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 90;
        // A negative height makes the rows run from the top down, so px[i] is column i % 90 of row
        // i / 90.
        bi.bmiHeader.biHeight = -60;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* px = static_cast<uint32_t*>(bits);
        // As 90 is a multiple of 5, the first condition clears whole columns 0, 5, 10 and so on;
        // the second clears whole rows 0, 9, 18 up to 54. The other pixels are half transparent,
        // with colour values no higher than their alpha, as AC_SRC_ALPHA expects.
        for (int i = 0; i < 90 * 60; ++i)
            px[i] = (i % 5 == 0 || (i / 90) % 9 == 0) ? 0 : 0x80404040u;
        HGDIOBJ old = SelectObject(mem, dib);
        POINT from{0, 0};
        SIZE size{90, 60};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ASSERT_TRUE(
            UpdateLayeredWindow(h, screen, nullptr, &size, mem, &from, 0, &blend, ULW_ALPHA));
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
    }
    ShowWindow(h, SW_SHOWNA);
    CHeadlessDriver::PumpUntilIdle();
    CWindow& w = W(h);
    // Written after the pump, because a WM_PAINT handled later would cover the pattern with
    // paintColor.
    if (w.layered == CLayeredMode::kAttributes) FillPattern(w.surface, PixelFromColor(kKey), 7);

    CWindowShape shape;
    EXPECT_TRUE(shape.Update(w, nullptr));
    EXPECT_EQ(Disagreements(shape, w), 0);
    int solid = 0;
    // Counted from IsHole and not from the spans, so the boxes are checked against an independent
    // source.
    for (int y = 0; y < w.Height(); ++y)
        for (int x = 0; x < w.Width(); ++x) solid += CWindowManager::Get().IsHole(&w, x, y) ? 0 : 1;
    EXPECT_EQ(BoxArea(shape), solid);

    // RowsScanned is a running total: if it stays the same across an update, that update read no
    // row.
    const long scanned = shape.RowsScanned();
    SetWindowPos(h, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(shape.Update(W(h), nullptr));
    EXPECT_EQ(shape.RowsScanned(), scanned);
    EXPECT_EQ(Disagreements(shape, W(h)), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowShapeScenes,
                         testing::Values(Scene::kColourKey, Scene::kColourKeyWithChildren,
                                         Scene::kPicture, Scene::kNoPictureYet,
                                         Scene::kClickThrough, Scene::kNotLayered));

TEST(WindowShape, ChangedPixelsRescanTheirRowsAndAChangedKeyOrChildRescansAll) {
    TestWindows t;
    HWND h = t.Create(0, 0, 80, 50, WS_POPUP, WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(h, kKey, 0, LWA_COLORKEY));
    HWND child = t.Create(10, 10, 20, 10, WS_CHILD | WS_VISIBLE, 0, h);
    ShowWindow(h, SW_SHOWNA);
    CHeadlessDriver::PumpUntilIdle();
    CWindow& w = W(h);
    FillPattern(w.surface, PixelFromColor(kKey), 11);
    CWindowShape shape;
    shape.Update(w, nullptr);
    long scanned = shape.RowsScanned();

    // New pixels in rows 20..22: three rows rescanned, and the result follows them.
    FillPattern(w.surface, PixelFromColor(kKey), 99);
    // The bottom edge is exclusive, so 23 - 20 gives three rows. The whole surface was refilled
    // but only these rows are reported, so the other rows of the shape still describe seed 11, and
    // comparing the whole window here would fail.
    RECT dirty{5, 20, 60, 23};
    EXPECT_TRUE(shape.Update(w, &dirty));
    EXPECT_EQ(shape.RowsScanned() - scanned, 3);
    for (int y = 20; y < 23; ++y) {
        // A shape built from nothing serves as the reference for the rescanned rows.
        CWindowShape fresh;
        fresh.Update(w, nullptr);
        EXPECT_EQ(shape.Rows()[y], fresh.Rows()[y]) << "row " << y;
    }
    // Unchanged pixels reported as changed: rescanned, but no new region.
    scanned = shape.RowsScanned();
    EXPECT_FALSE(shape.Update(w, &dirty));
    EXPECT_EQ(shape.RowsScanned() - scanned, 3);

    // Everything else is a full rescan, and each agrees with the pixel test again.
    FillPattern(w.surface, PixelFromColor(kKey), 11);
    shape.Update(w, nullptr);  // key unchanged, no dirty rows: still the old rows
    RECT all{0, 0, 80, 50};
    // Until now rows 20 to 22 held spans of seed 99 and the rest those of seed 11; reporting the
    // whole window as dirty brings them all in line with the surface.
    shape.Update(w, &all);
    EXPECT_EQ(Disagreements(shape, w), 0);
    // The changes build on each other in this order, on the same window and shape. Each is
    // followed by an update without a dirty rectangle, so the shape has to notice the change by
    // itself.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"child moved",
         [&] {
             SetWindowPos(child, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"child hidden", [&] { ShowWindow(child, SW_HIDE); }},
        {"key changed", [&] { SetLayeredWindowAttributes(h, RGB(1, 2, 3), 0, LWA_COLORKEY); }},
        {"resized",
         [&] {
             SetWindowPos(h, nullptr, 0, 0, 70, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        CWindow& now = W(h);
        scanned = shape.RowsScanned();
        shape.Update(now, nullptr);
        // The height is read after the change: the resize expects 40 rows, not the earlier 50.
        EXPECT_EQ(shape.RowsScanned() - scanned, now.Height()) << c.what;
        EXPECT_EQ(Disagreements(shape, now), 0) << c.what;
    }
}

}  // namespace
