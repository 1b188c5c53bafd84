// The filter that resizes the skin's pictures to a window's scale: a keyed picture never gets
// a blend of the key colour (the pink rim round the buttons a smoothing filter draws), every
// pixel is either the key or a colour from the art; pictures with alpha stay premultiplied;
// the real art at 1.25, 1.5 and 2 and at fit factors below 1 comes out clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "res/resource.h"
#include "ui/art_resample.h"
#include "ui/scaled_art.h"
#include "ui/vel_button.h"

namespace {

constexpr uint8_t kKeyB = 255, kKeyG = 128, kKeyR = 255;

bool IsKey(const uint8_t* p) { return p[0] == kKeyB && p[1] == kKeyG && p[2] == kKeyR; }

// A key-coloured square with a solid disc of one colour in the middle: every edge pixel of the
// disc sits next to the key.
CPixels DiscOnKey(int size, uint8_t grey) {
    CPixels p;
    p.width = p.height = size;
    p.bgra.resize(static_cast<size_t>(size) * size * 4);
    const double c = (size - 1) / 2.0, r = size * 0.35;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &p.bgra[(static_cast<size_t>(y) * size + x) * 4];
            const bool in = (x - c) * (x - c) + (y - c) * (y - c) <= r * r;
            px[0] = in ? grey : kKeyB;
            px[1] = in ? grey : kKeyG;
            px[2] = in ? grey : kKeyR;
            px[3] = 255;
        }
    return p;
}

TEST(ArtResampleTest, AKeyedPictureKeepsTheKeyOutOfEveryDrawnPixel) {
    const CPixels disc = DiscOnKey(64, 40);
    struct Case {
        int size;
        const char* what;
    } cases[] = {
        {64, "same size"}, {32, "half"}, {48, "0.75"}, {51, "0.8"},
        {40, "0.625"},     {27, "0.42"}, {80, "1.25"}, {96, "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPixels out = ResampleKeyed(disc, c.size, c.size, kKeyColour);
        ASSERT_EQ(c.size, out.width);
        ASSERT_EQ(c.size, out.height);
        int keyed = 0, drawn = 0;
        for (size_t i = 0; i < out.bgra.size(); i += 4) {
            const uint8_t* p = &out.bgra[i];
            if (IsKey(p)) {
                ++keyed;
                continue;
            }
            ++drawn;
            // Only the disc's own colour: a blend with the key would be pinkish.
            ASSERT_EQ(40, p[0]) << "pixel " << i / 4;
            ASSERT_EQ(40, p[1]) << "pixel " << i / 4;
            ASSERT_EQ(40, p[2]) << "pixel " << i / 4;
        }
        // Both the hole and the disc survive, the disc about its share of the area.
        EXPECT_GT(keyed, 0);
        const double share = static_cast<double>(drawn) / (c.size * c.size);
        EXPECT_NEAR(3.14159 * 0.35 * 0.35, share, 0.06);
    }
}

TEST(ArtResampleTest, AveragesTheArtItselfAndKeysWhatIsLessThanHalfCovered) {
    // 2x2 blocks down to one pixel each: black and white art averages to grey; one art pixel
    // out of four (a quarter covered) becomes the key; two of four are drawn.
    CPixels p;
    p.width = 6;
    p.height = 2;
    p.bgra.assign(6 * 2 * 4, 0);
    auto set = [&](int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        uint8_t* px = &p.bgra[(static_cast<size_t>(y) * 6 + x) * 4];
        px[0] = b, px[1] = g, px[2] = r;
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) set(x, y, kKeyB, kKeyG, kKeyR);
    set(0, 0, 0, 0, 0), set(1, 0, 255, 255, 255), set(0, 1, 0, 0, 0), set(1, 1, 255, 255, 255);
    set(2, 0, 10, 20, 30);
    set(4, 0, 100, 100, 100), set(5, 1, 50, 50, 50);
    const CPixels out = ResampleKeyed(p, 3, 1, kKeyColour);
    EXPECT_EQ(128, out.bgra[0]);
    EXPECT_EQ(128, out.bgra[2]);
    EXPECT_TRUE(IsKey(&out.bgra[4]));
    EXPECT_EQ(75, out.bgra[8]);
    EXPECT_EQ(75, out.bgra[10]);
}

TEST(ArtResampleTest, AnAlphaPictureStaysPremultiplied) {
    CPixels p;
    p.width = 2;
    p.height = 2;
    // One opaque white pixel and three transparent ones: a quarter-covered white.
    p.bgra = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const CPixels out = ResamplePremultiplied(p, 1, 1);
    ASSERT_EQ(4u, out.bgra.size());
    EXPECT_EQ(64, out.bgra[3]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(64, out.bgra[c]);
}

// Drawn pixels whose colour lies outside what the art (the key left out) under them has, one
// channel or more: a filter that lets the key bleed in gives pinkish pixels outside that range.
int PixelsWithKeyBlended(const CPixels& source, const CPixels& out) {
    int bad = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* p = &out.bgra[(static_cast<size_t>(y) * out.width + x) * 4];
            if (IsKey(p)) continue;
            const int x0 = x * source.width / out.width;
            const int x1 = ((x + 1) * source.width + out.width - 1) / out.width;
            const int y0 = y * source.height / out.height;
            const int y1 = ((y + 1) * source.height + out.height - 1) / out.height;
            int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* q =
                        &source.bgra[(static_cast<size_t>(sy) * source.width + sx) * 4];
                    if (IsKey(q)) continue;
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min<int>(low[c], q[c]);
                        high[c] = std::max<int>(high[c], q[c]);
                    }
                }
            for (int c = 0; c < 3; ++c)
                if (p[c] < low[c] - 1 || p[c] > high[c] + 1) {
                    ++bad;
                    break;
                }
        }
    return bad;
}

// The real art: every keyed bitmap of the skin, at the scales of common screens and at fit
// factors below 1, drawn from the nearest variant at or above the scale.
TEST(ArtResampleTest, TheSkinsBitmapsAtEveryScaleHaveNoBlendOfTheKey) {
    const int ids[] = {IDB_LOGIN_CLOSE, IDB_LOGIN_MIN, IDB_LOGIN_HOME,
                       IDB_GAME_CLOSE,  IDB_GAME_LOGO, IDB_TITLE_STRIP};
    HINSTANCE module = GetModuleHandleW(nullptr);
    for (double scale : {0.6, 0.8, 0.875, 1.25, 1.5, 1.75, 2.0}) {
        for (int id : ids) {
            SCOPED_TRACE("bitmap " + std::to_string(id) + " at " + std::to_string(scale));
            HBITMAP original = LoadBitmapW(module, MAKEINTRESOURCEW(id));
            ASSERT_NE(nullptr, original);
            BITMAP size = {};
            GetObjectW(original, sizeof size, &size);
            DeleteObject(original);
            HBITMAP scaled = LoadScaledBitmap(module, id, scale);
            ASSERT_NE(nullptr, scaled);
            CPixels pixels;
            ASSERT_TRUE(ReadBitmapPixels(scaled, pixels));
            DeleteObject(scaled);
            EXPECT_EQ(ScaledArtLength(size.bmWidth, scale), pixels.width);
            EXPECT_EQ(ScaledArtLength(size.bmHeight, scale), pixels.height);
            CPixels source;
            HBITMAP variant =
                LoadBitmapW(module, MAKEINTRESOURCEW(scale > 1.0 ? id + ZEM_RES_2X_OFFSET : id));
            ASSERT_TRUE(ReadBitmapPixels(variant, source));
            DeleteObject(variant);
            EXPECT_EQ(0, PixelsWithKeyBlended(source, pixels));
        }
    }
}

// At 2 the 2x art is drawn as it is.
TEST(ArtResampleTest, AtTwiceTheSizeTheBitmapIsTheTwiceArt) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HBITMAP twice = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_LOGIN_CLOSE + ZEM_RES_2X_OFFSET));
    ASSERT_NE(nullptr, twice);
    CPixels expected, drawn;
    ASSERT_TRUE(ReadBitmapPixels(twice, expected));
    DeleteObject(twice);
    HBITMAP scaled = LoadScaledBitmap(module, IDB_LOGIN_CLOSE, 2.0);
    ASSERT_TRUE(ReadBitmapPixels(scaled, drawn));
    DeleteObject(scaled);
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    for (size_t i = 0; i < expected.bgra.size(); i += 4)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(expected.bgra[i + c], drawn.bgra[i + c]) << i / 4;
}

}  // namespace
