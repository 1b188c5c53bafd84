// Menus loaded from the resources and changed the way the game window's menus use them. The
// same expectations hold for the Linux subset and for the real system under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "res/resource.h"

namespace {

struct ExpectedItem {
    UINT id;
    const wchar_t* text;
};

// The returned length excludes the terminator, so at most 63 characters come back. For a position
// that does not exist it is 0 and the result is an empty string.
std::wstring TextAt(HMENU menu, UINT position) {
    wchar_t buffer[64] = {};
    int n = GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return std::wstring(buffer, static_cast<size_t>(n));
}

// The popup of a menu resource, detached from its menu as the game window does it.
HMENU LoadPopup(int menuId) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    if (menu == nullptr) return nullptr;
    HMENU popup = GetSubMenu(menu, 0);
    // Has to come before DestroyMenu, which also destroys the popups still attached. RemoveMenu
    // only detaches the popup, so its handle stays valid and the caller has to destroy it.
    RemoveMenu(menu, 0, MF_BYPOSITION);
    DestroyMenu(menu);
    return popup;
}

TEST(MenuResources, PopupsHoldTheirItemsInOrder) {
    // The ids are written as numbers, not as the resource constants, so a changed constant shows
    // up here.
    struct Case {
        int menuId;
        std::vector<ExpectedItem> items;
    } cases[] = {
        {IDR_MENU_SETTINGS, {{32774, L"刷新"}, {32778, L"清理缓存"}, {32776, L"开机启动"}}},
        {IDR_MENU_TRAY, {{32781, L"打开"}, {32782, L"退出"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuId);
        HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.menuId));
        ASSERT_NE(menu, nullptr);
        // One popup at the top; its state tells it is a popup and how many items it has.
        EXPECT_EQ(GetMenuItemCount(menu), 1);
        // An item that opens a popup has no command id, which is reported as -1.
        EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
        UINT state = GetMenuState(menu, 0, MF_BYPOSITION);
        EXPECT_TRUE(state & MF_POPUP);
        // For a popup item the low byte holds the flags and the next one the number of items, so
        // the settings menu gives 3 and the tray menu 2.
        EXPECT_EQ(state >> 8, c.items.size());
        HMENU popup = GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(c.items.size()));
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(GetMenuItemID(popup, static_cast<int>(i)), c.items[i].id);
            EXPECT_EQ(TextAt(popup, static_cast<UINT>(i)), c.items[i].text);
            // Zero means an enabled, unchecked text item, because those flags all have the value
            // 0.
            EXPECT_EQ(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION), 0u);
        }
        EXPECT_EQ(GetSubMenu(popup, 0), nullptr);  // a command item has no popup
        EXPECT_TRUE(DestroyMenu(menu));
    }
}

TEST(MenuResources, MissingMenuOrItemFails) {
    EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(9999)), nullptr);
    HMENU popup = LoadPopup(IDR_MENU_TRAY);
    ASSERT_NE(popup, nullptr);
    // The tray popup has two items, at positions 0 and 1, so 5 lies well past the end; the removal
    // below tries 2, the first position that is not valid.
    EXPECT_EQ(GetSubMenu(popup, 5), nullptr);
    EXPECT_EQ(GetMenuItemID(popup, 5), static_cast<UINT>(-1));
    // 32774 is a real command, but of the settings menu, so a search by command in the tray popup
    // has to fail.
    EXPECT_EQ(GetMenuState(popup, 32774, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(popup, 32774, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(RemoveMenu(popup, 2, MF_BYPOSITION));
    wchar_t buffer[8] = L"x";
    EXPECT_EQ(GetMenuStringW(popup, 32774, buffer, 8, MF_BYCOMMAND), 0);
    EXPECT_TRUE(DestroyMenu(popup));
}

TEST(MenuResources, DetachedPopupOutlivesItsMenu) {
    HMENU popup = LoadPopup(IDR_MENU_SETTINGS);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsMenu(popup));
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 2), static_cast<UINT>(ID_SETTINGS_AUTORUN));
    EXPECT_TRUE(DestroyMenu(popup));
    EXPECT_FALSE(IsMenu(popup));
    // The handle is already dead, so destroying it again reports failure.
    EXPECT_FALSE(DestroyMenu(popup));
}

TEST(MenuResources, DestroyingAMenuDestroysItsAttachedPopup) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    // The popup was not detached, so it goes with its menu and must not be destroyed separately.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(popup));
}

TEST(MenuResources, CheckMenuItemByCommandReturnsThePreviousState) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_SETTINGS));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    // The steps share one menu, and each starts from the state the one before it left. Setting a
    // state twice shows that the call sets and does not toggle: the third step finds the item
    // checked, returns MF_CHECKED and leaves it checked.
    struct Step {
        UINT check;
        DWORD previous;
        bool checkedAfter;
    } steps[] = {
        {MF_UNCHECKED, MF_UNCHECKED, false},
        {MF_CHECKED, MF_UNCHECKED, true},
        {MF_CHECKED, MF_CHECKED, true},
        {MF_UNCHECKED, MF_CHECKED, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(CheckMenuItem(popup, ID_SETTINGS_AUTORUN, MF_BYCOMMAND | s.check), s.previous);
        EXPECT_EQ((GetMenuState(popup, ID_SETTINGS_AUTORUN, MF_BYCOMMAND) & MF_CHECKED) != 0,
                  s.checkedAfter);
    }
    // By command the search goes into the popups of a menu; the neighbours stay unchecked.
    EXPECT_EQ(CheckMenuItem(menu, ID_SETTINGS_REFRESH, MF_BYCOMMAND | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    // The check was set through the top menu's handle and is read through the popup's, so both
    // have to reach the same item.
    EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(popup, 1, MF_BYPOSITION | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    // The item checked by position 1 is read back by its command, which shows that both ways of
    // addressing lead to one state.
    EXPECT_TRUE(GetMenuState(popup, ID_SETTINGS_CLEARCACHE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuResources, MenuStringFitsTheBuffer) {
    HMENU popup = LoadPopup(IDR_MENU_SETTINGS);
    ASSERT_NE(popup, nullptr);
    // Without a buffer the call returns the length of the text, four characters here, and copies
    // nothing.
    EXPECT_EQ(GetMenuStringW(popup, ID_SETTINGS_CLEARCACHE, nullptr, 0, MF_BYCOMMAND), 4);
    wchar_t small[3] = {};
    // Room for three characters holds two and the terminator, so the text is cut to its first half
    // and the return value counts only what was copied.
    EXPECT_EQ(GetMenuStringW(popup, ID_SETTINGS_CLEARCACHE, small, 3, MF_BYCOMMAND), 2);
    EXPECT_EQ(std::wstring(small), L"清理");
    EXPECT_TRUE(DestroyMenu(popup));
}

}  // namespace
