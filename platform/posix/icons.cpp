// Icons: the application icon group from the resources. The handle stands for the group; the
// GTK backend reads the images itself when it needs them.
#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_resources.h"

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (instance == nullptr && IS_INTRESOURCE(name))
        return reinterpret_cast<HICON>(const_cast<LPWSTR>(name));
    HRSRC group = FindResourceW(instance, name, RT_GROUP_ICON);
    if (group == nullptr) return nullptr;
    return reinterpret_cast<HICON>(LockResource(LoadResource(instance, group)));
}
