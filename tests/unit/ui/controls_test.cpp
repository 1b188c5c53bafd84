// Labels, buttons, images and the backdrop picture, drawn into 32-bit memory surfaces and
// checked by their pixels. The same tests run against real GDI on Windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "res/resource.h"
#include "tests/common/skin_geometry.h"
#include "ui/layered_png.h"
#include "ui/png_decoder.h"
#include "ui/png_prefetch.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"
#include "ui/vel_image.h"
#include "ui/vel_label.h"

namespace {

// A top-down 32-bit surface selected into a memory DC, filled with one colour.
class CSurface {
public:
    CSurface(int w, int h, COLORREF fill) : m_w(w), m_h(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS,
                                    reinterpret_cast<void**>(&m_bits), nullptr, 0);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < w * h; ++i)
            m_bits[i] = static_cast<uint32_t>(GetBValue(fill)) | GetGValue(fill) << 8 |
                        GetRValue(fill) << 16;
    }
    ~CSurface() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    // The colour at a point, as a COLORREF (alpha ignored).
    COLORREF At(int x, int y) const {
        GdiFlush();
        uint32_t p = m_bits[y * m_w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    uint32_t Raw(int x, int y) const {
        GdiFlush();
        return m_bits[y * m_w + x];
    }
    // Whether any pixel of the column range [x0, x1) differs from the colour.
    bool AnyOtherIn(int x0, int x1, COLORREF colour) const {
        for (int y = 0; y < m_h; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != colour) return true;
        return false;
    }

private:
    int m_w, m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGreen = RGB(0, 200, 0);

TEST(VelLabel, SettersMarkTheFontOnlyWhenSomethingChanges) {
    CVelLabel label;
    EXPECT_FALSE(label.IsFontDirty());
    label.SetTextColor(RGB(255, 255, 255), false);  // the colour it already has
    EXPECT_FALSE(label.IsFontDirty());
    label.SetBold(false, false);
    EXPECT_FALSE(label.IsFontDirty());
    EXPECT_EQ(0, label.FontWeight());
    label.SetBold(true, false);
    EXPECT_TRUE(label.IsFontDirty());
    EXPECT_EQ(700, label.FontWeight());
    label.SetCenterAlign();
    EXPECT_EQ(static_cast<UINT>(DT_CENTER), label.Format());
}

TEST(VelLabel, AutoWidthWidensForTheRepaintThenFollowsTheText) {
    CVelLabel label;
    label.SetRect(RECT{10, 0, 20, 30});
    label.SetText(L"Zemrath", false);
    EXPECT_EQ(810, label.GetRect().right);  // a long band, so a longer old text is erased
    CSurface surface(900, 30, kWhite);
    label.SetTextColor(RGB(0, 0, 0), false);
    label.Paint(surface.dc());
    const RECT after = label.GetRect();
    EXPECT_GT(after.right, 10);
    EXPECT_LT(after.right, 300);
    EXPECT_TRUE(surface.AnyOtherIn(10, after.right, kWhite));
    EXPECT_FALSE(surface.AnyOtherIn(after.right + 2, 900, kWhite));
}

TEST(VelLabel, TextThatDoesNotFitIsCutWithinItsRectangle) {
    CVelLabel label;
    label.SetAutoWidth(false, 0);
    label.SetRect(RECT{0, 0, 100, 30});
    label.SetTextColor(RGB(0, 0, 0), false);
    label.SetText(L"This line of text is far longer than one hundred pixels", false);
    CSurface surface(400, 30, kWhite);
    label.Paint(surface.dc());
    EXPECT_EQ(100, label.GetRect().right);
    EXPECT_TRUE(surface.AnyOtherIn(0, 100, kWhite));
    // The cut text ends before the label's right edge plus the room the cut allows.
    EXPECT_FALSE(surface.AnyOtherIn(100 + 16, 400, kWhite));
}

class VelButtonTest : public ::testing::Test {
protected:
    HINSTANCE module = GetModuleHandleW(nullptr);
};

TEST_F(VelButtonTest, LoadsItsBitmapsAndTakesTheNormalOnesSize) {
    CVelButton button;
    EXPECT_EQ(std::wstring(L"CVelButton"), button.GetClassName());
    button.LoadImages(IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER, IDB_GAME_CLOSE_HOVER, module);
    EXPECT_EQ(28, button.GetImageWidth());
    EXPECT_EQ(27, button.GetImageHeight());
    EXPECT_NE(nullptr, button.CurrentBitmap());
    CVelButton missing;
    missing.LoadImages(4242, 4243, 4243, module);
    EXPECT_EQ(0, missing.GetImageWidth());
    CSurface surface(40, 40, kGreen);
    missing.SetRect(RECT{0, 0, 40, 40});
    missing.SetText(L"x", false);
    missing.Paint(surface.dc());
    EXPECT_FALSE(surface.AnyOtherIn(0, 40, kGreen));  // no bitmap: nothing at all, text included
}

TEST_F(VelButtonTest, MouseMovesTheStateAndCheckedSwapsToTheAlternateSet) {
    CVelButton button;
    button.LoadImages(IDB_GAME_MAX, IDB_GAME_MAX_HOVER, IDB_GAME_MAX_HOVER, module);
    button.m_hAltNormal = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_GAME_RESTORE));
    button.m_hAltHover = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_GAME_RESTORE_HOVER));
    button.m_hAltPressed = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_GAME_RESTORE_HOVER));
    button.SetRect(RECT{0, 0, 27, 27});
    HBITMAP normal = button.CurrentBitmap();

    button.OnMouseMove(0, POINT{5, 5});
    EXPECT_EQ(Hover, button.GetState());
    HBITMAP hover = button.CurrentBitmap();
    EXPECT_NE(normal, hover);
    button.OnLButtonDown(0, POINT{5, 5});
    EXPECT_EQ(Pressed, button.GetState());
    button.OnLButtonUp(0, POINT{5, 5});
    EXPECT_EQ(Released, button.GetState());
    EXPECT_EQ(hover, button.CurrentBitmap());  // released looks like hover
    button.OnMouseMove(0, POINT{27, 5});       // right edge is outside
    EXPECT_EQ(Normal, button.GetState());

    button.m_bChecked = true;
    button.SetState(Refresh);
    EXPECT_EQ(Normal, button.GetState());
    EXPECT_EQ(button.m_hAltNormal, button.CurrentBitmap());
}

TEST_F(VelButtonTest, TransparentDrawingLeavesTheKeyColourOut) {
    CVelButton button;  // transparent by default
    button.LoadImages(IDB_LOGIN_CLOSE, IDB_LOGIN_CLOSE_HOVER, IDB_LOGIN_CLOSE_HOVER, module);
    button.SetRect(RECT{0, 0, 33, 32});
    CSurface surface(33, 32, kGreen);
    button.Paint(surface.dc());
    EXPECT_EQ(kGreen, surface.At(0, 0));    // outside the round button
    EXPECT_NE(kGreen, surface.At(16, 16));  // its face
    EXPECT_NE(kKeyColour, surface.At(0, 0));

    button.m_bTransparent = false;  // opaque: copied as it is, key colour included
    CSurface opaque(33, 32, kGreen);
    button.Paint(opaque.dc());
    EXPECT_EQ(kKeyColour, opaque.At(0, 0));
}

TEST(VelImage, StretchesOverItsRectangle) {
    CVelImage image;
    image.LoadFromResource(IDB_LOGIN_BACK, GetModuleHandleW(nullptr));
    EXPECT_EQ(29, image.GetImageWidth());
    EXPECT_EQ(30, image.GetImageHeight());
    image.SetRect(RECT{0, 0, 120, 90});
    CSurface opaque(130, 100, kGreen);
    image.Paint(opaque.dc());
    EXPECT_EQ(kKeyColour, opaque.At(119, 89));
    EXPECT_EQ(kGreen, opaque.At(120, 90));
    image.m_bTransparent = true;  // an image all in the key colour then draws nothing
    CSurface keyed(130, 100, kGreen);
    image.Paint(keyed.dc());
    EXPECT_FALSE(keyed.AnyOtherIn(0, 130, kGreen));
}

TEST(LayeredPng, PremultipliesWithRounding) {
    struct Case {
        uint8_t colour, alpha, expected;
    } cases[] = {{200, 0, 0}, {200, 255, 200}, {255, 128, 128},
                 {1, 128, 1}, {100, 1, 0},     {255, 254, 254}};
    for (const Case& c : cases) {
        uint8_t pixel[4] = {c.colour, c.colour, c.colour, c.alpha};
        PremultiplyAlpha(pixel, 1, 1, 4);
        EXPECT_EQ(c.expected, pixel[0]);
        EXPECT_EQ(c.expected, pixel[2]);
        EXPECT_EQ(c.alpha, pixel[3]);
    }
}

TEST(LayeredPng, TheBackdropDrawsPremultipliedWithTransparentCorners) {
    HRSRC png = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBackdropPngId), L"PNG");
    ASSERT_NE(nullptr, png);
    CSurface surface(skin::kPairWidth, skin::kPairHeight, RGB(0, 0, 0));
    ASSERT_TRUE(DrawPngResource(png, surface.dc()));
    EXPECT_EQ(0u, surface.Raw(0, 0));               // fully transparent corner
    EXPECT_EQ(0xFFu, surface.Raw(600, 400) >> 24);  // the opaque panel behind the browser
    // Premultiplied: no colour byte exceeds its alpha anywhere along the soft edge.
    for (int x = 0; x < 40; ++x) {
        const uint32_t p = surface.Raw(x, 407);
        const uint32_t a = p >> 24;
        EXPECT_LE((p >> 16) & 0xFF, a);
        EXPECT_LE(p & 0xFF, a);
    }
    EXPECT_FALSE(DrawPngResource(nullptr, surface.dc()));
}

TEST(LayeredPng, ADecodeStartedAheadDrawsTheSamePixelsAndIsTakenOnce) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC png = FindResourceW(module, MAKEINTRESOURCEW(kBackdropPngId), L"PNG");
    ASSERT_NE(nullptr, png);
    const void* bytes = LockResource(LoadResource(module, png));
    const DWORD size = SizeofResource(module, png);
    CSurface inline_(skin::kPairWidth, skin::kPairHeight, RGB(0, 0, 0)),
        ahead(skin::kPairWidth, skin::kPairHeight, RGB(0, 0, 0));
    ASSERT_TRUE(DrawPngResource(png, inline_.dc()));

    // Nothing was started for these bytes yet.
    PngDecodeResult result = PngDecodeResult::NotAnImage;
    DecodedImage image;
    EXPECT_FALSE(TakePrefetchedPng(bytes, size, result, image));

    PrefetchPngResource(kBackdropPngId);
    PrefetchPngResource(kBackdropPngId);  // a second start is ignored
    ASSERT_TRUE(DrawPngResource(png, ahead.dc()));
    // The drawer took the decode: there is no second one to take.
    EXPECT_FALSE(TakePrefetchedPng(bytes, size, result, image));
    for (int y = 0; y < skin::kPairHeight; y += 3) {
        for (int x = 0; x < skin::kPairWidth; ++x)
            ASSERT_EQ(inline_.Raw(x, y), ahead.Raw(x, y)) << x << "," << y;
    }

    // Taken directly, the pixels are the decoder's own.
    DecodedImage direct;
    ASSERT_EQ(PngDecodeResult::Decoded, DecodePng(bytes, size, direct));
    PrefetchPngResource(kBackdropPngId);
    ASSERT_TRUE(TakePrefetchedPng(bytes, size, result, image));
    EXPECT_EQ(PngDecodeResult::Decoded, result);
    EXPECT_EQ(direct.width, image.width);
    EXPECT_EQ(direct.height, image.height);
    EXPECT_TRUE(direct.pixels == image.pixels);
    // A resource that does not exist starts nothing.
    PrefetchPngResource(9999);
}

TEST(LayeredPng, NoMemoryStreamMeansNotDrawn) {
    HRSRC png = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBackdropPngId), L"PNG");
    ASSERT_NE(nullptr, png);
    CSurface surface(skin::kPairWidth, skin::kPairHeight, RGB(0, 0, 0));
    FailPngStreamsForTesting(true);
    const bool drawn = DrawPngResource(png, surface.dc());
    FailPngStreamsForTesting(false);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(0u, surface.Raw(600, 400) >> 24);  // the opaque panel was not drawn
    EXPECT_TRUE(DrawPngResource(png, surface.dc()));
}

}  // namespace
