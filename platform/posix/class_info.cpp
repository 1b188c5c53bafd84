// Reading back a registered window class.
#include "platform/posix/win32_window.h"
#include "platform/posix/window_manager.h"

// Fills the caller's WNDCLASSEXW from the class registered under a name; a null argument or an
// atom in place of the name fails without setting an error code.
BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out) {
    if (className == nullptr || out == nullptr || IS_INTRESOURCE(className)) return FALSE;
    auto cls = CWindowManager::Get().FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    // cbSize is the caller's, so it survives the clearing.
    UINT size = out->cbSize;
    *out = WNDCLASSEXW{};
    out->cbSize = size;
    out->style = cls->style;
    out->lpfnWndProc = cls->proc;
    out->hInstance = cls->instance;
    out->hIcon = cls->icon;
    out->hIconSm = cls->icon;
    out->hCursor = cls->cursor;
    out->hbrBackground = cls->background;
    out->lpszClassName = cls->name.c_str();
    return TRUE;
}
