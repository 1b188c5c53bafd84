// The launcher's resources as both builds see them through the same API: the real resource
// loader on Windows, the embedded tables on Linux.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "res/resource.h"
#include "tests/common/skin_geometry.h"

namespace {

struct Blob {
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

// Looks a resource up in the running executable by number and type and returns a view of its
// bytes. The pointer refers to memory that belongs to the module, so nobody frees it. An id or
// type that is not there gives a null pointer and size 0, so callers assert on data before they
// read from it.
Blob Find(int id, LPCWSTR type) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    return {static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(module, found)};
}

// Reads the low byte first, as icon directories store their numbers: the bytes 07 00 give 7.
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
// PNG stores its numbers high byte first: 00 00 01 2C gives 300. The first byte is widened to
// unsigned before the shift by 24, because a byte of 128 or more would otherwise reach the sign
// bit of an int.
uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

}  // namespace

TEST(Resources, StringTableHoldsTitleAndClassName) {
    wchar_t buffer[100] = {};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The return value counts the characters copied without the terminator, hence 7 for the title
    // and 12 for the class name.
    EXPECT_EQ(7, LoadStringW(instance, IDS_APP_TITLE, buffer, 100));
    EXPECT_EQ(std::wstring(L"Zemrath"), buffer);
    EXPECT_EQ(12, LoadStringW(instance, IDS_WINDOW_CLASS, buffer, 100));
    EXPECT_EQ(std::wstring(L"quarneDaskel"), buffer);
    // A short buffer cuts the text and still terminates it.
    EXPECT_EQ(3, LoadStringW(instance, IDS_WINDOW_CLASS, buffer, 4));
    EXPECT_EQ(std::wstring(L"qua"), buffer);
    // An id without a string gives 0, so callers can tell it from a loaded text.
    EXPECT_EQ(0, LoadStringW(instance, 4242, buffer, 100));
}

TEST(Resources, LoginBackgroundIsAllKeyColour) {
    Blob b = Find(IDB_LOGIN_BACK, RT_BITMAP);
    ASSERT_NE(nullptr, b.data);
    // A bitmap resource has no file header: it begins with the 40-byte info header. At 24 bits per
    // pixel there is no palette, so the pixels follow at once.
    const unsigned char* pixels = b.data + 40;
    // Bitmap rows are padded to a multiple of 4 bytes. Here 29 * 3 = 87 bytes of pixels become (87
    // + 3) / 4 * 4 = 88, so one padding byte ends each row and must be stepped over.
    const int stride = (29 * 3 + 3) / 4 * 4;
    // Bitmaps are usually stored bottom row first, but the order does not matter here because the
    // same colour is expected everywhere.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 29; ++x) {
            const unsigned char* p = pixels + y * stride + x * 3;  // blue, green, red
            ASSERT_EQ(255, p[0]);
            ASSERT_EQ(128, p[1]);
            ASSERT_EQ(255, p[2]);
        }
}

// The backdrop is drawn unscaled as the pair's window.
TEST(Resources, BackdropIsAnRgbaPngOfThePairsSize) {
    Blob b = Find(IDR_BACKDROP_PNG, L"PNG");
    ASSERT_NE(nullptr, b.data);
    // The signature takes 8 bytes and the whole IHDR chunk 25 (length 4, type 4, data 13, checksum
    // 4). Asserting on more than 33 keeps the fixed offsets below inside the resource.
    ASSERT_GT(b.size, 33u);
    EXPECT_EQ(0, std::memcmp(b.data, "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(0, std::memcmp(b.data + 12, "IHDR", 4));
    EXPECT_EQ(static_cast<uint32_t>(skin::kPairWidth), Be32(b.data + 16));
    EXPECT_EQ(static_cast<uint32_t>(skin::kPairHeight), Be32(b.data + 20));
    EXPECT_EQ(8, b.data[24]);  // bit depth
    EXPECT_EQ(6, b.data[25]);  // colour type RGBA
}

TEST(Resources, IconGroupHasSevenSizesOf32Bits) {
    // The group is a directory that describes the icons, not their pixels. It opens with three
    // 16-bit fields: a reserved one, the type (1 for icons) and the number of entries.
    Blob group = Find(IDI_ZEMRATH, RT_GROUP_ICON);
    ASSERT_NE(nullptr, group.data);
    ASSERT_EQ(1, Le16(group.data + 2));
    const int count = Le16(group.data + 4);
    // This stops the test on a wrong count, before the count is used to derive the entry size and
    // to bound the loop.
    ASSERT_EQ(7, count);
    // The group directory entries are 14 bytes in a compiled resource and 16 bytes in an
    // icon file; both start with width, height and, at offset 6, the bit count.
    const int entry = group.size == 6u + 14u * count ? 14 : 16;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        const unsigned char* e = group.data + 6 + i * entry;
        // The width is a single byte, so 256 is stored as 0. Without the mapping such an icon
        // would become the minimum instead of the maximum.
        widths.push_back(e[0] == 0 ? 256 : e[0]);
        EXPECT_EQ(32, Le16(e + 6));
    }
    EXPECT_EQ(16, *std::min_element(widths.begin(), widths.end()));
    EXPECT_EQ(128, *std::max_element(widths.begin(), widths.end()));
}

// Every bitmap and the backdrop come drawn at 2x under the 1x id plus the offset, twice the
// size, so a window at 200 % (or, scaled down, between 100 % and 200 %) has crisp art.
TEST(Resources, EveryPictureHasATwiceAsLargeVariantAtItsIdPlusTheOffset) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The loop covers just the ids listed here, so a new picture needs its own line to be checked.
    const int ids[] = {IDB_LOGIN_CLOSE,
                       IDB_LOGIN_MIN,
                       IDB_LOGIN_BACK,
                       IDB_LOGIN_CLOSE_HOVER,
                       IDB_LOGIN_MIN_HOVER,
                       IDB_LOGIN_FORUM,
                       IDB_LOGIN_HOME,
                       IDB_LOGIN_PAY,
                       IDB_LOGIN_SERVICE,
                       IDB_LOGIN_FORUM_HOVER,
                       IDB_LOGIN_HOME_HOVER,
                       IDB_LOGIN_PAY_HOVER,
                       IDB_LOGIN_SERVICE_HOVER,
                       IDB_GAME_TRAY,
                       IDB_GAME_CLOSE,
                       IDB_GAME_FORUM,
                       IDB_GAME_LOGO,
                       IDB_GAME_MAX,
                       IDB_GAME_MIN,
                       IDB_GAME_RESTORE,
                       IDB_GAME_HOME,
                       IDB_GAME_PAY,
                       IDB_GAME_SERVICE,
                       IDB_GAME_SETTINGS,
                       IDB_TITLE_STRIP,
                       IDB_GAME_TRAY_HOVER,
                       IDB_GAME_CLOSE_HOVER,
                       IDB_GAME_FORUM_HOVER,
                       IDB_GAME_MAX_HOVER,
                       IDB_GAME_MIN_HOVER,
                       IDB_GAME_RESTORE_HOVER,
                       IDB_GAME_HOME_HOVER,
                       IDB_GAME_SERVICE_HOVER,
                       IDB_GAME_SETTINGS_HOVER,
                       IDB_GAME_PAY_HOVER,
                       IDB_QQ_BORDER_SIDE,
                       IDB_QQ_BORDER_BOTTOM};
    for (int id : ids) {
        SCOPED_TRACE(id);
        HBITMAP one = LoadBitmapW(instance, MAKEINTRESOURCEW(id));
        HBITMAP two = LoadBitmapW(instance, MAKEINTRESOURCEW(id + ZEM_RES_2X_OFFSET));
        // A missing picture ends the test here, since its size could not be read. The size
        // comparisons below use EXPECT, so one wrong size does not hide those of later ids.
        ASSERT_NE(nullptr, one);
        ASSERT_NE(nullptr, two);
        BITMAP a{}, b{};
        ASSERT_NE(0, GetObjectW(one, sizeof a, &a));
        ASSERT_NE(0, GetObjectW(two, sizeof b, &b));
        EXPECT_EQ(2 * a.bmWidth, b.bmWidth);
        EXPECT_EQ(2 * a.bmHeight, b.bmHeight);
        // LoadBitmapW hands out handles that the caller must delete, and a pass of the loop
        // creates two.
        DeleteObject(one);
        DeleteObject(two);
    }
    // The backdrop is a PNG, which LoadBitmapW cannot load, so its size is read straight from the
    // IHDR fields at offsets 16 and 20.
    Blob png = Find(IDR_BACKDROP_PNG + ZEM_RES_2X_OFFSET, L"PNG");
    ASSERT_NE(nullptr, png.data);
    ASSERT_GT(png.size, 33u);
    EXPECT_EQ(static_cast<uint32_t>(2 * skin::kPairWidth), Be32(png.data + 16));
    EXPECT_EQ(static_cast<uint32_t>(2 * skin::kPairHeight), Be32(png.data + 20));
}
