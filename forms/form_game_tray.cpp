// The game window's notification-area icon and its two popup menus.
#include <cstring>
#include <cwchar>

#include "forms/autorun.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/internet_cache.h"
#include "forms/messages.h"
#include "res/resource.h"

// The window handle and uID together identify the icon to the shell, so the later delete must
// present the same pair. m_bTrayIconShown records whether the shell accepted it.
void CFormGame::AddTrayIcon(HICON icon) {
    m_nid.hWnd = m_hWnd;
    m_nid.uID = IDR_MENU_TRAY;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = WM_TRAYNOTIFY;
    m_nid.hIcon = icon;
    // The count stops one short of the array, so the zero set by the constructor stays as
    // terminator.
    std::wcsncpy(m_nid.szTip, L"Zemrath", sizeof(m_nid.szTip) / sizeof(m_nid.szTip[0]) - 1);
    m_bTrayIconShown = Shell_NotifyIconW(NIM_ADD, &m_nid) != FALSE;
}

// No flags are needed here, since the shell finds the icon by window handle and uID.
void CFormGame::DeleteTrayIcon() {
    m_nid.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &m_nid);
}

// False means either that no icon was recorded or that the shell refused the delete.
bool CFormGame::RemoveTrayIcon() {
    if (!m_bTrayIconShown) return false;
    m_nid.uFlags = 0;
    return Shell_NotifyIconW(NIM_DELETE, &m_nid) != FALSE;
}

void CFormGame::HideToTray() {
    AddTrayIcon(LoadIconW(m_host.Instance(), MAKEINTRESOURCEW(IDI_ZEMRATH)));
    // Hidden without an icon the window could not be found again: it is minimised instead.
    ShowWindow(m_hWnd, m_bTrayIconShown ? SW_HIDE : SW_MINIMIZE);
}

// The shell sends the mouse message itself in lParam: a left click or double click shows the
// window, a right release opens the menu.
void CFormGame::OnTrayNotify(LPARAM mouseMessage) {
    switch (static_cast<UINT>(mouseMessage)) {
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            ShowWindow(m_hWnd, SW_SHOW);
            if (m_bTrayIconShown) DeleteTrayIcon();
            break;
        case WM_RBUTTONUP:
            ShowTrayMenu();
            break;
        default:
            break;
    }
}

UINT CFormGame::TrackMenu(int menuId, POINT screen, const bool* autoRunCheck) {
    HMENU menu = LoadMenuW(m_host.Instance(), MAKEINTRESOURCEW(menuId));
    if (menu == nullptr) return 0;
    // Only the menu's one popup is shown; it is detached so it outlives its menu bar.
    HMENU popup = GetSubMenu(menu, 0);
    if (popup != nullptr) RemoveMenu(menu, 0, MF_BYPOSITION);
    DestroyMenu(menu);
    if (popup == nullptr) return 0;
    if (autoRunCheck != nullptr)
        CheckMenuItem(popup, ID_SETTINGS_AUTORUN,
                      MF_BYCOMMAND | (*autoRunCheck ? MF_CHECKED : MF_UNCHECKED));
    const UINT command = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                          screen.x, screen.y, 0, m_hWnd, nullptr));
    DestroyMenu(popup);
    return command;
}

bool CFormGame::ShowTrayMenu() {
    POINT cursor = {};
    GetCursorPos(&cursor);
    switch (TrackMenu(IDR_MENU_TRAY, cursor, nullptr)) {
        case ID_TRAY_OPEN:
            ShowWindow(m_hWnd, SW_SHOWNORMAL);
            if (m_bTrayIconShown) DeleteTrayIcon();
            return true;
        case ID_TRAY_EXIT:
            if (MessageBoxW(m_hWnd, kExitQuestion, kQuestionCaption, MB_YESNO | MB_DEFBUTTON2) ==
                IDNO)
                return false;
            RemoveTrayIcon();
            // Only the game window closes; the router brings the login window back.
            Destroy();
            return true;
        default:
            return false;
    }
}

bool CFormGame::ShowSettingsMenu() {
    const RECT r = m_btnSettings.GetRect();
    // The button's rectangle is in client coordinates, while the menu needs screen ones: its
    // corner goes to the button's lower left.
    POINT below = {r.left, r.bottom};
    ClientToScreen(m_hWnd, &below);
    // The check mark shows the system's state at the moment the menu opens.
    const bool autoRun = IsAutoRunEnabled();
    switch (TrackMenu(IDR_MENU_SETTINGS, below, &autoRun)) {
        case ID_SETTINGS_REFRESH:
            m_view.Refresh();
            return true;
        case ID_SETTINGS_AUTORUN:
            // Uses the state read before the menu opened, so the action matches the check mark the
            // user saw.
            if (autoRun) {
                DisableAutoRun();
            } else {
                wchar_t path[MAX_PATH] = {};
                // A null module means the running executable, which becomes the program to start.
                GetModuleFileNameW(nullptr, path, MAX_PATH);
                EnableAutoRun(path);
            }
            return true;
        case ID_SETTINGS_CLEARCACHE:
            ClearInternetCache();
            MessageBoxW(m_hWnd, L"缓存清理完毕！", kQuestionCaption, MB_OK);
            return true;
        default:
            return false;
    }
}
