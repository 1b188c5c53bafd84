// Every bitmap the forms load is there and has the size each form draws it at: a button's
// pictures (normal, hover, pressed) are its rectangle's size, or, for a button with fixed caps
// and a stretched middle, its height with room for both caps; an image's bitmap exists. Art
// that changes size, or a form that draws it at another, fails here; new art at the right
// size does not.
#include <gtest/gtest.h>

#include <string>

#include "forms/messages.h"
#include "launcher_forms_fixture.h"
#include "settings/endpoints.h"
#include "ui/vel_button.h"
#include "ui/vel_image.h"

namespace {

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Checks every control of the form; the number of pictures checked goes to count.
void CheckArt(CVelForm& form, const char* name, int& count) {
    for (CVelBaseControl* control : form.Controls()) {
        const RECT r = control->GetRect();
        const int width = r.right - r.left, height = r.bottom - r.top;
        const std::string where = std::string(name) + " control at " + std::to_string(r.left) +
                                  "," + std::to_string(r.top);
        if (auto* button = dynamic_cast<CVelButton*>(control)) {
            for (ButtonState state : {Normal, Hover, Pressed}) {
                button->SetState(state);
                const SIZE size = BitmapSize(button->CurrentBitmap());
                ASSERT_GT(size.cx, 0) << where << ": a picture is missing";
                ++count;
                EXPECT_EQ(height, size.cy) << where;
                if (button->m_nSliceWidth > 0)
                    EXPECT_LT(2 * button->m_nSliceWidth, size.cx)
                        << where << ": no room for both caps";
                else
                    EXPECT_EQ(width, size.cx) << where;
            }
            button->SetState(Normal);
        } else if (auto* image = dynamic_cast<CVelImage*>(control)) {
            // Images are stretched over their rectangle: the bitmap must be there.
            if (image->GetBitmap() == nullptr && image->m_nImageWidth == 0)
                continue;  // drawn otherwise
            EXPECT_GT(BitmapSize(image->GetBitmap()).cx, 0) << where << ": the bitmap is missing";
            ++count;
        }
    }
}

class FormArtTest : public CLauncherFormsTest {};

TEST_F(FormArtTest, EveryBitmapTheFormsLoadIsThereAtTheSizeTheyDrawIt) {
    int count = 0;
    CheckArt(global.FormLogin(), "login", count);
    CheckArt(global.FormBack(), "backdrop", count);

    global.OpenGame(L"http://" + std::wstring(kPlatformWebHost) + L"/s?wd_entergame=1");
    SendMessageW(global.FormLogin().GetHwnd(), WM_OPENGAME, 0, 0);
    ASSERT_NE(nullptr, global.CurrentGame());
    CheckArt(*global.CurrentGame(), "game", count);

    global.OpenQQLogin(L"http://" + std::wstring(kPlatformWebHost) + L"/qq");
    SendMessageW(global.FormLogin().GetHwnd(), WM_OPENQQLOGIN, 0, 0);
    ASSERT_NE(nullptr, global.CurrentQQLogin());
    CheckArt(*global.CurrentQQLogin(), "QQ login", count);

    // The forms do load pictures: the check above ran over them.
    EXPECT_GT(count, 20);
    for (HWND hwnd : {global.CurrentGame()->GetHwnd(), global.CurrentQQLogin()->GetHwnd()})
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

}  // namespace
