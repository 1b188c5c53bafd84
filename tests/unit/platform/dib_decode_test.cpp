// The bitmap-resource decoder of the Linux subset against headers that lie about their data.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/dib_decode.h"
#include "platform/posix/win32_gdi.h"

namespace {

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A packed bitmap: header, colors palette entries, then the given rows.
std::vector<unsigned char> Dib(int width, int height, int bpp, unsigned colors,
                               const std::vector<unsigned char>& palette,
                               const std::vector<unsigned char>& pixels) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
    h.biClrUsed = colors;
    std::vector<unsigned char> bytes(sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

TEST(DibDecode, IndexBeyondThePaletteReadsAsBlackInsteadOfPastTheData) {
    // The fuzzer's reproducer (its first byte picks the loader): one palette entry, index 0xFF.
    std::vector<unsigned char> input = FromHex(
        "002800000001000000010000000100080000000000000000000000000000000000010000000000000010203000"
        "ff000000");
    DibPixels picture;
    ASSERT_TRUE(DecodeDib(input.data() + 1, input.size() - 1, &picture));
    ASSERT_EQ(picture.rows.size(), 1u);
    EXPECT_EQ(picture.rows[0], 0u);
}

TEST(DibDecode, EightBitIndicesWithinThePaletteTakeItsColours) {
    // Two entries (blue, green, red order) and a bottom-up 2 x 2 picture.
    const auto bytes =
        Dib(2, 2, 8, 2, {0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0}, {1, 0, 0, 0, 0, 1, 0, 0});
    DibPixels picture;
    ASSERT_TRUE(DecodeDib(bytes.data(), bytes.size(), &picture));
    ASSERT_EQ(picture.rows.size(), 4u);
    // The last row of the data is the top row of the picture.
    EXPECT_EQ(picture.rows[0], 0x302010u);
    EXPECT_EQ(picture.rows[1], 0xC0B0A0u);
    EXPECT_EQ(picture.rows[2], 0xC0B0A0u);
    EXPECT_EQ(picture.rows[3], 0x302010u);
}

TEST(DibDecode, TopDownTwentyFourBitRowsKeepTheirOrder) {
    const auto bytes = Dib(1, -2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    DibPixels picture;
    ASSERT_TRUE(DecodeDib(bytes.data(), bytes.size(), &picture));
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.rows[0], 0x030201u);
    EXPECT_EQ(picture.rows[1], 0x060504u);
}

TEST(DibDecode, RefusesHeadersTheDataCannotBackUp) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"height INT_MIN", Dib(1, INT_MIN, 32, 0, {}, {0, 0, 0, 0})},
        {"rows beyond the data", Dib(2, 2, 32, 0, {}, {0, 0, 0, 0})},
        // width * height * stride wraps a 32-bit size and a naive pointer sum.
        {"huge width and height", Dib(0x40000000, 0x40000000, 32, 0, {}, {0, 0, 0, 0})},
        {"height whose negation is huge", Dib(1, INT_MIN + 1, 24, 0, {}, {0, 0, 0, 0})},
        {"palette beyond the data", Dib(1, 1, 8, 200, {0, 0, 0, 0}, {0, 0, 0, 0})},
        {"more than 256 colours", Dib(1, 1, 8, 0xFFFFFFFFu, {}, {0, 0, 0, 0})},
        {"zero width", Dib(0, 1, 32, 0, {}, {0, 0, 0, 0})},
        {"16 bpp", Dib(1, 1, 16, 0, {}, {0, 0, 0, 0})},
        {"short header", std::vector<unsigned char>(20, 0)},
    };
    for (const Case& c : cases) {
        DibPixels picture;
        EXPECT_FALSE(DecodeDib(c.bytes.data(), c.bytes.size(), &picture)) << c.what;
    }
}

TEST(DibDecode, HeaderSizeBeyondTheDataIsRefused) {
    auto bytes = Dib(1, 1, 32, 0, {}, {0, 0, 0, 0});
    const DWORD huge = 0xFFFFFFF0u;
    std::memcpy(bytes.data(), &huge, sizeof huge);
    DibPixels picture;
    EXPECT_FALSE(DecodeDib(bytes.data(), bytes.size(), &picture));
}

}  // namespace
