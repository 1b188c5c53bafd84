// The launcher's own window messages. Every one is posted or sent to a launcher window and
// handled by the router or the form that owns the window.
#pragma once

#include "platform/win32.h"

// Login window: the page signalled the start of the game; the router opens the game window.
inline constexpr UINT WM_OPENGAME = WM_USER + 200;  // 1224
// Login window: quit the launcher (its window is destroyed, which ends the loop).
inline constexpr UINT WM_QUITAPP = WM_USER + 201;  // 1225
// Game window: callback message of its notification-area icon; lParam is the mouse message.
inline constexpr UINT WM_TRAYNOTIFY = WM_USER + 204;  // 1228
// Login window, sent by the backdrop on WM_CLOSE: ask whether to quit.
inline constexpr UINT WM_CONFIRMEXIT = WM_USER + 206;  // 1230
// Login window: the page asked for the QQ-connect page; the router opens the QQ login window.
inline constexpr UINT WM_OPENQQLOGIN = WM_USER + 207;  // 1231
// Login window, from the worker that downloads the installer after the upgrade notice:
// wParam is the percentage received; the first one puts the window into its progress look.
inline constexpr UINT WM_UPGRADEPROGRESS = WM_USER + 210;
// Login window: the upgrade does not go on (it failed, was refused or cancelled); the page
// comes back.
inline constexpr UINT WM_UPGRADEENDED = WM_USER + 211;
// Login window, from its first page's time limit: wParam is the limit's number. A first page
// that has neither shown nor failed by then counts as failed.
inline constexpr UINT WM_FIRSTPAGEDEADLINE = WM_USER + 212;
