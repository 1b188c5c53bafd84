// Linux only, not part of the Win32 API: puts a toolkit widget (a GtkWidget*) into a child
// window's rectangle of its top-level window, so that an embedded view moves, resizes, shows
// and hides with the child window. The widget belongs to the window from then on and is
// destroyed with it. False when the backend shows no windows (headless), when hwnd is not a
// child window, or when it already holds a widget.
#pragma once

#include "platform/posix/win32_types.h"

bool ZemAttachWidget(HWND child, void* widget);
