// The backdrop on a display of device scale 2: its layered picture is kept at the device
// resolution too, and that one is the 2x art exactly (premultiplied as drawn), so the display
// shows it pixel for pixel instead of the 1x picture enlarged and smoothed; its shape follows
// the 2x art's alpha. Hit tests and the composed screen still read the 1x picture.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher_forms_fixture.h"
#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"
#include "platform/posix/window_shape.h"
#include "res/resource.h"
#include "ui/layered_device.h"
#include "ui/layered_png.h"
#include "ui/png_decoder.h"
#include "ui/png_prefetch.h"

namespace {

// PNG resource id decoded and premultiplied, as 0xAARRGGBB pixels.
std::vector<uint32_t> Art(int id, int* width, int* height) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC png = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    DecodedImage image;
    if (png == nullptr || DecodePng(LockResource(LoadResource(module, png)),
                                    SizeofResource(module, png), image) != PngDecodeResult::Decoded)
        return {};
    PremultiplyAlpha(image.pixels.data(), image.width, image.height, image.width * 4);
    std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
    std::memcpy(out.data(), image.pixels.data(), out.size() * 4);
    *width = image.width;
    *height = image.height;
    return out;
}

// Pixels of `picture` that differ from `art` of the same size.
int Differences(const CSurface& picture, const std::vector<uint32_t>& art, int width, int height) {
    if (picture.width != width || picture.height != height) return -1;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) wrong += picture.At(x, y) != art[y * width + x];
    return wrong;
}

TEST_F(CLauncherFormsTest, AtDeviceScaleTwoTheBackdropShowsItsTwiceArtPixelForPixel) {
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> one = Art(kBackdropPngId, &w1, &h1);
    const std::vector<uint32_t> two = Art(kBackdropPngId + ZEM_RES_2X_OFFSET, &w2, &h2);
    ASSERT_EQ(skin::kPairWidth, w1);
    ASSERT_EQ(2 * w1, w2);
    ASSERT_EQ(2 * h1, h2);

    // A monitor at scale 2 has the 2x art decoded ahead, and drawing the backdrop takes it.
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC fine =
        FindResourceW(module, MAKEINTRESOURCEW(kBackdropPngId + ZEM_RES_2X_OFFSET), L"PNG");
    ASSERT_NE(nullptr, fine);
    const void* fineBytes = LockResource(LoadResource(module, fine));
    CMonitor scaled{RECT{0, 0, 1600, 900}, RECT{0, 0, 1600, 860}, true, 2};
    CHeadlessDriver::SetMonitors({scaled});
    PrefetchLayeredDeviceArt(kBackdropPngId);
    CHeadlessDriver::SetMonitors({});

    CWindow& back = *CWindowManager::Get().Find(global.FormBack().GetHwnd());
    ZemSetDeviceScale(&back, 2);
    ApplyLayeredPng(global.FormBack());
    PngDecodeResult result = PngDecodeResult::NotAnImage;
    DecodedImage left;
    EXPECT_FALSE(TakePrefetchedPng(fineBytes, SizeofResource(module, fine), result, left))
        << "the decode started ahead was not taken";

    int scale = 0;
    const CSurface& shown = ZemShownPicture(back, &scale);
    EXPECT_EQ(2, scale);
    EXPECT_EQ(0, Differences(shown, two, w2, h2));
    EXPECT_EQ(0, Differences(back.ulw, one, w1, h1));

    // The shape is cut per device pixel from the 2x art's alpha.
    CWindowShape shape;
    ASSERT_TRUE(shape.Update(back, nullptr));
    ASSERT_EQ(2, shape.Scale());
    ASSERT_EQ(static_cast<size_t>(h2), shape.Rows().size());
    int wrong = 0, oddEdges = 0;
    for (int y = 0; y < h2; ++y) {
        std::vector<bool> solid(static_cast<size_t>(w2), false);
        for (const auto& [x0, x1] : shape.Rows()[y]) {
            for (int x = x0; x < x1; ++x) solid[x] = true;
            oddEdges += x0 % 2;
        }
        for (int x = 0; x < w2; ++x) wrong += solid[x] != ((two[y * w2 + x] >> 24) != 0);
    }
    EXPECT_EQ(0, wrong);
    EXPECT_GT(oddEdges, 0) << "the edge follows logical pixels only";

    // Unscaled monitors start no decode of the 2x art.
    PrefetchLayeredDeviceArt(kBackdropPngId);
    EXPECT_FALSE(TakePrefetchedPng(fineBytes, SizeofResource(module, fine), result, left));

    // Drawn again at scale 1 the backdrop is its 1x picture alone.
    ZemSetDeviceScale(&back, 1);
    ApplyLayeredPng(global.FormBack());
    EXPECT_EQ(&back.ulw, &ZemShownPicture(back, &scale));
    EXPECT_EQ(nullptr, back.ulwDevice.bits);
    EXPECT_EQ(0, Differences(back.ulw, one, w1, h1));
}

}  // namespace
