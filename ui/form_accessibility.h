// Hands a window's painted controls to the platform's accessibility layer: registered while
// the window lives, asked for by assistive programs, told when a control's focus, state or
// name changes. One implementation per platform: the Linux subset's ATK objects
// (form_accessibility_posix.cpp), MSAA on Windows (form_accessibility_win32.cpp).
#pragma once

#include "platform/win32.h"
#include "platform/accessible_controls.h"

// Null removes the window's registration (its describer is going).
void RegisterAccessibleControls(HWND hwnd, IAccessibleControls* controls);
// The answer to WM_GETOBJECT for the window: its client area's object when one is asked for
// and the window is registered, otherwise what DefWindowProcW answers.
LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The control at index (0-based) changed.
void NotifyAccessibleChange(HWND hwnd, int index, AccessibleChange change);
