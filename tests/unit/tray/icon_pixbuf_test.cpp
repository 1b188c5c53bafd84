// The launcher's icon as the tray and the windows show it on Linux: the picture decoded from
// the resources, at its largest size and with the drawing's own pixels.
#include <gtest/gtest.h>

#include <set>

#include "platform/win32.h"
#include "platform/posix/gtk/gtk_shell.h"
#include "res/resource.h"

namespace {

TEST(IconPixbuf, TheApplicationIconIsThePictureOfItsLargestImage) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZEMRATH));
    ASSERT_NE(icon, nullptr);
    GdkPixbuf* pixbuf = ZemGtkIconPixbuf(icon);
    ASSERT_NE(pixbuf, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 128);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), 128);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
    ASSERT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);
    // A drawing: many opaque pixels of many colours, and a transparent corner.
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    int opaque = 0;
    std::set<unsigned> colours;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const guchar* p = pixels + y * stride + x * 4;
            if (p[3] == 255) ++opaque;
            colours.insert(static_cast<unsigned>(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(opaque, 128 * 128 / 4);
    EXPECT_GT(colours.size(), 16u);
    g_object_unref(pixbuf);
}

TEST(IconPixbuf, SystemIconsAndUnknownHandlesHaveNoPicture) {
    EXPECT_EQ(ZemGtkIconPixbuf(nullptr), nullptr);
    EXPECT_EQ(ZemGtkIconPixbuf(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))), nullptr);
    static const unsigned char notAResource[] = {0, 0, 1, 0, 1, 0};
    EXPECT_EQ(ZemGtkIconPixbuf(reinterpret_cast<HICON>(const_cast<unsigned char*>(notAResource))),
              nullptr);
}

}  // namespace
