// DrawTextW: what DT_CALCRECT measures is where the text is drawn, left-top by default and
// centred with DT_CENTER.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/unit/platform/test_window.h"

namespace {

// A 32-bit bitmap selected into a memory DC, so that a test can draw with GDI and read the pixels
// through bits. The destructor puts the old bitmap back first, because a bitmap still selected
// into a DC cannot be deleted.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
    int w, h;
    Canvas(int width, int height) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height puts row 0 at the top, so bits[y * w + x] is the pixel at (x, y). Rows
        // of 32-bit pixels need no padding.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i) bits[i] = 0x00FFFFFF;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Bounding box of pixels that are no longer white.
    RECT Ink() {
        // GDI may batch drawing calls; unflushed ones would be missing from bits.
        GdiFlush();
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // exclusive: a single pixel at (12, 15) gives {12, 15, 13, 16}, and a blank canvas gives
        // {w, h, -1, -1}.
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((bits[y * w + x] & 0xFFFFFF) != 0xFFFFFF) {
                    if (x < r.left) r.left = x;
                    if (y < r.top) r.top = y;
                    if (x + 1 > r.right) r.right = x + 1;
                    if (y + 1 > r.bottom) r.bottom = y + 1;
                }
        return r;
    }
};

HFONT LabelFont(int height) {
    // A positive height asks for the cell height; a negative one would mean the character height.
    return CreateFontW(height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, L"Arial");
}

TEST(Text, DrawnTextStaysInsideTheMeasuredRectangle) {
    Canvas c(300, 60);
    HFONT font = LabelFont(20);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(0, 0, 0));
    RECT measured{10, 10, 290, 50};
    int height = DrawTextW(c.dc, L"Zemrath 3000", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(measured.left, 10);
    EXPECT_EQ(measured.top, 10);
    EXPECT_GT(measured.right - measured.left, 40);
    EXPECT_LT(measured.right - measured.left, 200);
    EXPECT_GE(height, 16);
    EXPECT_LE(height, 26);  // about the cell height asked for
    // A fresh rectangle, because DT_CALCRECT has shrunk measured to the size of the text.
    RECT target{10, 10, 290, 50};
    DrawTextW(c.dc, L"Zemrath 3000", -1, &target, 0);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, measured.left);
    // Allows one pixel for a glyph edge that reaches past its advance width.
    EXPECT_LE(ink.right, measured.right + 1);
    EXPECT_GE(ink.top, measured.top);
    EXPECT_LE(ink.bottom, measured.bottom);
    EXPECT_LE(ink.left - measured.left, 3);  // left aligned
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Text, CentredTextIsCentredAndLongerTextMeasuresWider) {
    Canvas c(300, 40);
    HFONT font = LabelFont(16);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    // Both start at left = 0, so after measuring, right is the width of the text.
    RECT shortText{0, 0, 300, 40}, longText{0, 0, 300, 40};
    DrawTextW(c.dc, L"abc", -1, &shortText, DT_CALCRECT);
    DrawTextW(c.dc, L"abcabc", -1, &longText, DT_CALCRECT);
    EXPECT_GT(longText.right, shortText.right);
    RECT area{0, 0, 300, 40};
    DrawTextW(c.dc, L"abc", -1, &area, DT_CENTER);
    RECT ink = c.Ink();
    int centre = (ink.left + ink.right) / 2;
    // Half of the 300 pixel area, with room for the blank margins of the outer glyphs and for
    // integer division.
    EXPECT_NEAR(centre, 150, 3);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

}  // namespace
