// Windows entry point.
#include "platform/win32.h"
#include "res/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    wchar_t title[100] = {};
    LoadStringW(instance, IDS_APP_TITLE, title, 100);
    return title[0] != L'\0' ? 0 : 1;
}
