// GDI on 32-bit DIB sections, checked pixel by pixel: copies, stretches, the key colour left
// out by TransparentBlt, premultiplied AlphaBlend, and the class background erase.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/unit/platform/test_window.h"

namespace {

struct Dib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
    Dib(int w, int h) : width(w), height(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Dib() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    uint32_t& At(int x, int y) { return bits[y * width + x]; }
    void Fill(uint32_t v) {
        for (int i = 0; i < width * height; ++i) bits[i] = v;
    }
};

constexpr uint32_t kKeyPixel = 0x00FF80FF;  // RGB(255, 128, 255) as B, G, R bytes

TEST(Gdi, BitBltCopiesAll32BitsAndFillRectWritesTheColour) {
    Dib src(4, 3), dst(6, 5);
    ASSERT_NE(src.bits, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.At(x, y) = 0x80000000u | static_cast<uint32_t>(y * 16 + x);
    dst.Fill(0x11111111);
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 4, 3, src.dc, 0, 0, SRCCOPY));
    GdiFlush();
    EXPECT_EQ(dst.At(0, 0), 0x11111111u);
    EXPECT_EQ(dst.At(1, 1), 0x80000000u);
    EXPECT_EQ(dst.At(4, 3), 0x80000000u | 35u);
    EXPECT_EQ(dst.At(5, 4), 0x11111111u);
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 20));
    RECT r{0, 0, 2, 1};
    FillRect(dst.dc, &r, red);
    GdiFlush();
    EXPECT_EQ(dst.At(1, 0) & 0xFFFFFF, 0x00C80A14u);
    EXPECT_EQ(dst.At(2, 0), 0x11111111u);
    DeleteObject(red);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(src.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_NE(bm.bmBits, nullptr);
}

TEST(Gdi, StretchBltDoublesEachPixelAndTransparentBltSkipsTheKey) {
    Dib src(2, 2), dst(4, 4);
    src.At(0, 0) = 0x000000FF;
    src.At(1, 0) = kKeyPixel;
    src.At(0, 1) = 0x0000FF00;
    src.At(1, 1) = 0x00FF0000;
    dst.Fill(0x00123456);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    GdiFlush();
    EXPECT_EQ(dst.At(1, 1) & 0xFFFFFF, 0x000000FFu);
    EXPECT_EQ(dst.At(2, 0) & 0xFFFFFF, kKeyPixel);
    EXPECT_EQ(dst.At(3, 3) & 0xFFFFFF, 0x00FF0000u);
    dst.Fill(0x00123456);
    ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, RGB(255, 128, 255)));
    GdiFlush();
    EXPECT_EQ(dst.At(0, 0) & 0xFFFFFF, 0x000000FFu);
    EXPECT_EQ(dst.At(2, 1) & 0xFFFFFF, 0x00123456u);  // key: the destination shows through
    EXPECT_EQ(dst.At(3, 0) & 0xFFFFFF, 0x00123456u);
    EXPECT_EQ(dst.At(1, 3) & 0xFFFFFF, 0x0000FF00u);
    EXPECT_EQ(dst.At(3, 2) & 0xFFFFFF, 0x00FF0000u);
}

// A stretch whose source rectangle reaches past the picture leaves those destination pixels
// as each row had them: a row stretched from the same source row as the one above is not a
// copy of that row then.
TEST(Gdi, StretchBltPastThePictureLeavesEachRowsOwnPixels) {
    Dib src(2, 2), dst(4, 4);
    src.Fill(0x00ABCDEF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) dst.At(x, y) = 0x00100000u * static_cast<uint32_t>(y + 1);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 1, 0, 2, 2, SRCCOPY));
    GdiFlush();
    for (int y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(dst.At(0, y) & 0xFFFFFF, 0x00ABCDEFu);
        EXPECT_EQ(dst.At(1, y) & 0xFFFFFF, 0x00ABCDEFu);
        EXPECT_EQ(dst.At(2, y) & 0xFFFFFF,
                  0x00100000u * static_cast<uint32_t>(y + 1));  // past the picture
        EXPECT_EQ(dst.At(3, y) & 0xFFFFFF, 0x00100000u * static_cast<uint32_t>(y + 1));
    }
}

TEST(Gdi, AlphaBlendIsPremultipliedSourceOverDestination) {
    Dib src(3, 1), dst(3, 1);
    src.At(0, 0) = 0x00000000;  // fully transparent
    src.At(1, 0) = 0x80402010;  // alpha 128, premultiplied colour
    src.At(2, 0) = 0xFF0A0B0C;  // opaque
    dst.Fill(0xFFC8C8C8);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, blend));
    GdiFlush();
    EXPECT_EQ(dst.At(0, 0), 0xFFC8C8C8u);
    // Each channel: src + dst * (255 - 128) / 255 rounded: 200 * 127 / 255 = 99.6 -> 100.
    EXPECT_EQ(dst.At(1, 0), 0xFFA48474u);
    EXPECT_EQ(dst.At(2, 0), 0xFF0A0B0Cu);
    // Onto a fully transparent destination the premultiplied pixels arrive unchanged.
    dst.Fill(0);
    AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, blend);
    GdiFlush();
    EXPECT_EQ(dst.At(1, 0), 0x80402010u);
    // A source rectangle outside the source bitmap fails.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 1, 0, 3, 1, blend));
}

TEST(Gdi, SaveAndRestoreBringBackTheSelectedObjectsAndModes) {
    Dib d(2, 2);
    HFONT font = CreateFontW(20, 0, 0, 0, 700, 0, 1, 0, 0, 0, 0, 0, FF_SWISS, L"Arial");
    int saved = SaveDC(d.dc);
    EXPECT_GT(saved, 0);
    SetBkMode(d.dc, TRANSPARENT);
    SetTextColor(d.dc, RGB(1, 2, 3));
    HGDIOBJ before = SelectObject(d.dc, font);
    EXPECT_NE(before, nullptr);
    ASSERT_TRUE(RestoreDC(d.dc, saved));
    EXPECT_EQ(GetBkMode(d.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(d.dc), RGB(0, 0, 0));
    EXPECT_EQ(SelectObject(d.dc, before), before);  // the old font was back in place
    LOGFONTW lf{};
    ASSERT_GT(GetObjectW(font, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfUnderline, 1);
    DeleteObject(font);
}

TEST(Gdi, WindowBackgroundIsErasedWithTheClassBrush) {
    TestWindows t;
    t.paintColor = CLR_INVALID;  // paint nothing: only the erase shows
    HWND w = t.Create(100, 100, 40, 30);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(dc, 39, 29), GetSysColor(COLOR_WINDOW));
    ReleaseDC(w, dc);
}

}  // namespace
