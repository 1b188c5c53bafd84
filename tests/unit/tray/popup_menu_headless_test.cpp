// Popup menus in the headless backend: answered by script, recorded as shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/headless/headless_driver.h"
#include "res/resource.h"
#include "tests/unit/platform/test_window.h"

namespace {

// The popup is taken off its menu before the menu is destroyed, so it stays valid and each caller
// must destroy it.
HMENU LoadPopup(int menuId) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    RemoveMenu(menu, 0, MF_BYPOSITION);
    DestroyMenu(menu);
    return popup;
}

// With TPM_RETURNCMD the call's result is the chosen command id, or 0 when nothing was chosen.
const UINT kFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;

TEST(PopupMenuHeadless, ReturnsTheScriptedCommandAndRecordsTheMenu) {
    TestWindows t;
    HWND owner = t.Create(100, 100, 300, 200);
    HMENU popup = LoadPopup(IDR_MENU_SETTINGS);
    ASSERT_NE(popup, nullptr);
    CheckMenuItem(popup, ID_SETTINGS_AUTORUN, MF_BYCOMMAND | MF_CHECKED);
    // The answer has to be queued before the menu opens, because TrackPopupMenu takes it during
    // the call.
    CHeadlessDriver::AnswerNextMenu(ID_SETTINGS_CLEARCACHE);
    EXPECT_EQ(TrackPopupMenu(popup, kFlags, 120, 340, 0, owner, nullptr), ID_SETTINGS_CLEARCACHE);
    CRecordedMenu shown = CHeadlessDriver::LastMenu();
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(shown.point.x, 120);
    EXPECT_EQ(shown.point.y, 340);
    EXPECT_EQ(shown.flags, kFlags);
    EXPECT_EQ(shown.answer, static_cast<UINT>(ID_SETTINGS_CLEARCACHE));
    ASSERT_EQ(shown.items.size(), 3u);
    const wchar_t* texts[] = {L"刷新", L"清理缓存", L"开机启动"};
    const UINT ids[] = {ID_SETTINGS_REFRESH, ID_SETTINGS_CLEARCACHE, ID_SETTINGS_AUTORUN};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown.items[i].text, texts[i]);
        EXPECT_EQ(shown.items[i].commandId, ids[i]);
        // Only the third item, autorun, was checked before the menu opened.
        EXPECT_EQ(shown.items[i].IsChecked(), i == 2);
    }
    // The check mark is the menu's state when it opened: a later change is not in the record.
    CheckMenuItem(popup, ID_SETTINGS_AUTORUN, MF_BYCOMMAND | MF_UNCHECKED);
    // The record is fetched anew after the change, so a record that still looked into the live
    // menu would fail here.
    EXPECT_TRUE(CHeadlessDriver::LastMenu().items[2].IsChecked());
    DestroyMenu(popup);
}

TEST(PopupMenuHeadless, DismissedOrImpossibleAnswersGiveZero) {
    TestWindows t;
    HWND owner = t.Create(100, 100, 300, 200);
    HMENU popup = LoadPopup(IDR_MENU_TRAY);
    ASSERT_NE(popup, nullptr);
    // The cases are no answer queued, an explicit dismissal, a command of another menu and an id
    // that is in neither menu. The tray popup offers only open and exit, so all four give 0.
    struct Case {
        bool queued;
        UINT answer;
    } cases[] = {{false, 0}, {true, 0}, {true, ID_SETTINGS_REFRESH}, {true, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (c.queued) CHeadlessDriver::AnswerNextMenu(c.answer);
        EXPECT_EQ(TrackPopupMenu(popup, kFlags, 5, 5, 0, owner, nullptr), 0);
        EXPECT_EQ(CHeadlessDriver::LastMenu().answer, 0u);
    }
    // Dismissed menus are recorded too, one for each case.
    EXPECT_EQ(CHeadlessDriver::Menus().size(), 4u);
    // Answers are taken in order.
    CHeadlessDriver::AnswerNextMenu(ID_TRAY_OPEN);
    CHeadlessDriver::AnswerNextMenu(ID_TRAY_EXIT);
    // This also shows that the refused answers were used up: one still in the queue would be taken
    // first and give 0 here.
    EXPECT_EQ(TrackPopupMenu(popup, kFlags, 5, 5, 0, owner, nullptr), ID_TRAY_OPEN);
    EXPECT_EQ(TrackPopupMenu(popup, kFlags, 5, 5, 0, owner, nullptr), ID_TRAY_EXIT);
    DestroyMenu(popup);
}

TEST(PopupMenuHeadless, DisabledItemCannotBeChosen) {
    // The launcher's menus have no grayed items; the rule both backends answer by is checked
    // on entries made here.
    CMenuEntry open;
    open.commandId = ID_TRAY_OPEN;
    open.state = MF_GRAYED;
    CMenuEntry popup;
    // The popup entry is there for its child: exit sits one level down and must still be found, so
    // the search has to go into children.
    popup.state = MF_POPUP;
    CMenuEntry exit;
    exit.commandId = ID_TRAY_EXIT;
    popup.children = {exit};
    std::vector<CMenuEntry> menu{open, popup};
    EXPECT_FALSE(ZemMenuOffersCommand(menu, ID_TRAY_OPEN));
    EXPECT_TRUE(ZemMenuOffersCommand(menu, ID_TRAY_EXIT));
    // Zero is the result for a dismissed menu, so it must not pass as a command that can be
    // chosen.
    EXPECT_FALSE(ZemMenuOffersCommand(menu, 0));
}

TEST(PopupMenuHeadless, WithoutReturnCmdTheChoiceIsPostedAsCommand) {
    TestWindows t;
    HWND owner = t.Create(100, 100, 300, 200);
    HMENU popup = LoadPopup(IDR_MENU_SETTINGS);
    CHeadlessDriver::AnswerNextMenu(ID_SETTINGS_REFRESH);
    // Without TPM_RETURNCMD the result tells only success, and the choice travels as a WM_COMMAND
    // message to the owner.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 5, 5, 0, owner, nullptr));
    // Dismissed: still a success, nothing posted.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 5, 5, 0, owner, nullptr));
    // The command is posted, not sent, so the log is read only after the queue has been pumped.
    TestWindows::PumpIdle();
    auto commands = t.Log({WM_COMMAND});
    // Two menus were opened but one answer was queued; a second message would mean that dismissal
    // posts something.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), ID_SETTINGS_REFRESH);
    EXPECT_EQ(commands[0].hwnd, owner);
    DestroyMenu(popup);
}

TEST(PopupMenuHeadless, InvalidMenuOrOwnerShowsNothing) {
    TestWindows t;
    HWND owner = t.Create(100, 100, 300, 200);
    HMENU popup = LoadPopup(IDR_MENU_TRAY);
    CHeadlessDriver::AnswerNextMenu(ID_TRAY_OPEN);
    // The popup is still valid here, so the missing owner alone makes the call fail.
    EXPECT_FALSE(TrackPopupMenu(popup, kFlags, 5, 5, 0, nullptr, nullptr));
    DestroyMenu(popup);
    // Now the owner is valid and the menu handle is dead.
    EXPECT_FALSE(TrackPopupMenu(popup, kFlags, 5, 5, 0, owner, nullptr));
    // A refused call leaves no record, even though an answer was waiting.
    EXPECT_TRUE(CHeadlessDriver::Menus().empty());
}

}  // namespace
