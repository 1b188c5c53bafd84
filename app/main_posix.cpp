// Linux entry point.
#include <cstdio>

#include "platform/win32.h"
#include "res/resource.h"

int main() {
    wchar_t title[100] = {};
    LoadStringW(GetModuleHandleW(nullptr), IDS_APP_TITLE, title, 100);
    std::printf("%ls\n", title);
    return title[0] != L'\0' ? 0 : 1;
}
