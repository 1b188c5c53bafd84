// The notification-area icon. The record carries the fields the launcher sets; values are the
// SDK's. The callback message reaches hWnd with wParam = uID and lParam = the mouse message.
#pragma once

#include "platform/posix/win32_types.h"

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

typedef struct _NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
} NOTIFYICONDATAW, *PNOTIFYICONDATAW;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);
