// Notification-area icons in the headless backend: added, changed and removed as the shell
// does it, and clicks that reach the icon's window as its callback message.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "platform/posix/headless/headless_driver.h"
#include "res/resource.h"
#include "tests/unit/platform/test_window.h"

namespace {

const UINT kCallback = WM_USER + 204;  // the game window's tray message
const UINT kIconId = 156;

NOTIFYICONDATAW GameIcon(HWND hwnd) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = 956;
    nid.hWnd = hwnd;
    nid.uID = kIconId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kCallback;
    nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZEMRATH));
    std::wcscpy(nid.szTip, L"Zemrath");
    return nid;
}

std::vector<LPARAM> Callbacks(const TestWindows& t, HWND hwnd) {
    std::vector<LPARAM> out;
    for (const LoggedMessage& m : t.Log({kCallback})) {
        EXPECT_EQ(m.hwnd, hwnd);
        EXPECT_EQ(m.wParam, kIconId);
        out.push_back(m.lParam);
    }
    return out;
}

TEST(NotifyIconHeadless, AddModifyDelete) {
    TestWindows t;
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    ASSERT_NE(nid.hIcon, nullptr);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid));  // the same window and id once only
    auto icons = CHeadlessDriver::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hwnd, hwnd);
    EXPECT_EQ(icons[0].id, kIconId);
    EXPECT_EQ(icons[0].callbackMessage, kCallback);
    EXPECT_EQ(icons[0].icon, nid.hIcon);
    EXPECT_EQ(icons[0].tip, L"Zemrath");
    // A change touches only the fields its flags name.
    NOTIFYICONDATAW change{};
    change.cbSize = 956;
    change.hWnd = hwnd;
    change.uID = kIconId;
    change.uFlags = NIF_TIP;
    std::wcscpy(change.szTip, L"Zemrath (2)");
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &change));
    icons = CHeadlessDriver::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, L"Zemrath (2)");
    EXPECT_EQ(icons[0].icon, nid.hIcon);
    EXPECT_EQ(icons[0].callbackMessage, kCallback);
    // Deleting needs only the window and the id.
    nid.uFlags = 0;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &nid));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &change));
    EXPECT_FALSE(CHeadlessDriver::ClickTrayIcon(hwnd, kIconId));
}

TEST(NotifyIconHeadless, IconNeedsAWindowAndGoesWithIt) {
    TestWindows t;
    NOTIFYICONDATAW orphan = GameIcon(nullptr);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &orphan));
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    DestroyWindow(hwnd);
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
}

// With no tray on the screen an icon cannot be shown: adding it fails and leaves nothing
// behind, so the program can keep its window reachable another way; once a tray is there the
// same icon can be added.
TEST(NotifyIconHeadless, AddingFailsWhenNoTrayWouldShowTheIcon) {
    TestWindows t;
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    CHeadlessDriver::SetTrayHost(false);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid));
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &nid));
    CHeadlessDriver::SetTrayHost(true);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    EXPECT_EQ(CHeadlessDriver::TrayIcons().size(), 1u);
}

TEST(NotifyIconHeadless, ClicksPostTheCallbackWithTheMouseMessage) {
    TestWindows t;
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    struct Case {
        CMouseButton button;
        bool twice;
        std::vector<LPARAM> messages;
    } cases[] = {
        {CMouseButton::kLeft, false, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {CMouseButton::kLeft, true, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {CMouseButton::kRight, false, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
    };
    for (const Case& c : cases) {
        t.ClearLog();
        ASSERT_TRUE(CHeadlessDriver::ClickTrayIcon(hwnd, kIconId, c.button, c.twice));
        TestWindows::PumpIdle();
        EXPECT_EQ(Callbacks(t, hwnd), c.messages);
    }
    // The cursor is where the icon is, so that a menu opened in answer appears there.
    POINT cursor;
    GetCursorPos(&cursor);
    POINT at = CHeadlessDriver::TrayIcons()[0].point;
    EXPECT_EQ(cursor.x, at.x);
    EXPECT_EQ(cursor.y, at.y);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(at.y, work.bottom);  // in the taskbar, below the work area
}

TEST(NotifyIconHeadless, IconWithoutCallbackReportsNoClicks) {
    TestWindows t;
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    nid.uFlags = NIF_ICON | NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    EXPECT_FALSE(CHeadlessDriver::ClickTrayIcon(hwnd, kIconId));
    TestWindows::PumpIdle();
    EXPECT_TRUE(t.Log({kCallback}).empty());
    Shell_NotifyIconW(NIM_DELETE, &nid);
}

// The game window's way: a right click on its icon opens the tray menu at the cursor, a left
// click shows the window and removes the icon.
TEST(NotifyIconHeadless, RightClickMenuOpensAtTheCursorAndLeftClickRestores) {
    TestWindows t;
    HWND hwnd = t.Create(0, 0, 200, 100);
    NOTIFYICONDATAW nid = GameIcon(hwnd);
    UINT chosen = 0;
    t.hook = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
        if (msg != kCallback) return false;
        if (lParam == WM_RBUTTONUP) {
            HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY));
            HMENU popup = GetSubMenu(menu, 0);
            RemoveMenu(menu, 0, MF_BYPOSITION);
            DestroyMenu(menu);
            POINT p;
            GetCursorPos(&p);
            chosen = static_cast<UINT>(
                TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, h, nullptr));
            DestroyMenu(popup);
        } else if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK) {
            ShowWindow(h, SW_SHOW);
            NOTIFYICONDATAW gone = nid;
            gone.uFlags = 0;
            Shell_NotifyIconW(NIM_DELETE, &gone);
        }
        *result = 0;
        return true;
    };
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
    ShowWindow(hwnd, SW_HIDE);
    POINT at = CHeadlessDriver::TrayIcons()[0].point;
    CHeadlessDriver::AnswerNextMenu(ID_TRAY_OPEN);
    ASSERT_TRUE(CHeadlessDriver::ClickTrayIcon(hwnd, kIconId, CMouseButton::kRight));
    TestWindows::PumpIdle();
    EXPECT_EQ(chosen, static_cast<UINT>(ID_TRAY_OPEN));
    CRecordedMenu shown = CHeadlessDriver::LastMenu();
    EXPECT_EQ(shown.point.x, at.x);
    EXPECT_EQ(shown.point.y, at.y);
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].text, L"打开");
    EXPECT_EQ(shown.items[1].text, L"退出");
    ASSERT_TRUE(CHeadlessDriver::ClickTrayIcon(hwnd, kIconId));
    TestWindows::PumpIdle();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(CHeadlessDriver::TrayIcons().empty());
}

}  // namespace
