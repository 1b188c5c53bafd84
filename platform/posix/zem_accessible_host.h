// Linux only, not part of the Win32 API: a top-level window's painted controls for assistive
// technology. The window's owner registers what describes them; the display backend shows
// them to the desktop's accessibility bus (the gtk backend as ATK objects under the window's
// accessible) and is told when a control's focus, state or name changes.
#pragma once

#include "platform/accessible_controls.h"
#include "platform/posix/win32_types.h"

// Null removes the registration (the owner goes before its window).
void ZemSetAccessibleControls(HWND window, IAccessibleControls* controls);
// The registered description of the window's controls, or null.
IAccessibleControls* ZemAccessibleControlsOf(HWND window);
// The control at index changed; the backend tells listening clients.
void ZemAccessibleChanged(HWND window, int index, AccessibleChange change);
