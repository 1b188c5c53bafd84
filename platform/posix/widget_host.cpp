// Widgets inside child windows: the window manager finds the window, the backend hosts it.
#include "platform/posix/backend.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/zem_widget_host.h"

bool ZemAttachWidget(HWND child, void* widget) {
    CWindow* w = CWindowManager::Get().Find(child);
    if (w == nullptr || !w->IsChild() || widget == nullptr) return false;
    return Backend().AttachWidget(*w, widget);
}
