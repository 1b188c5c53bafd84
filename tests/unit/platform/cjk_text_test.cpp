// The launcher's Chinese texts are drawn with glyphs, not the boxes a font set without
// Chinese glyphs gives: each character of the status label's text, drawn in the label's face
// and size, is checked for the box's closed frame around its ink. The check itself is shown
// to see a box on a private-use character, which no font draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/platform/test_window.h"

namespace {

// One character drawn black on white, its coverage as a grid.
struct Drawn {
    int w = 60, h = 60;
    std::vector<bool> ink;
    RECT box{0, 0, 0, 0};  // the ink's bounding box

    explicit Drawn(wchar_t c) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        auto* bits = static_cast<uint32_t*>(p);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i) bits[i] = 0x00FFFFFF;
        // The status label's font: its face and size.
        HFONT font = CreateFontW(26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, L"微软雅黑");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT r{10, 10, w - 10, h - 10};
        const wchar_t text[2] = {c, 0};
        DrawTextW(dc, text, 1, &r, DT_SINGLELINE | DT_NOPREFIX);
        GdiFlush();
        box = RECT{w, h, -1, -1};
        ink.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Darker than mid grey counts as ink.
                bool dark = (bits[y * w + x] & 0xFF) < 0x80;
                ink[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    dark;
                if (!dark) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        SelectObject(dc, oldFont);
        DeleteObject(font);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    bool At(int x, int y) const {
        return ink[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    // The four sides of the ink's bounding box are (nearly) solid lines: a missing-glyph box.
    bool Framed() const {
        if (box.right <= box.left + 4 || box.bottom <= box.top + 4) return false;
        auto row = [&](int y) {
            int n = 0;
            for (int x = box.left; x < box.right; ++x) n += At(x, y);
            return n * 10 >= (box.right - box.left) * 9;
        };
        auto column = [&](int x) {
            int n = 0;
            for (int y = box.top; y < box.bottom; ++y) n += At(x, y);
            return n * 10 >= (box.bottom - box.top) * 9;
        };
        return row(box.top) && row(box.bottom - 1) && column(box.left) && column(box.right - 1);
    }
};

TEST(ChineseText, TheStatusLabelsCharactersAreGlyphsNotBoxes) {
    Drawn privateUse(L'\xE000');
    ASSERT_TRUE(privateUse.Framed()) << "a character without a glyph is drawn as a box";
    for (wchar_t c : std::wstring(L"更新下载中点击取消")) {
        Drawn drawn(c);
        EXPECT_GT(drawn.box.right, drawn.box.left) << "nothing drawn for U+" << std::hex << int(c);
        EXPECT_FALSE(drawn.Framed()) << "U+" << std::hex << int(c) << " is drawn as a box";
    }
}

}  // namespace
