// The mark the skin draws round the control that has the keyboard focus: a one-pixel dotted
// frame just inside the control's rectangle, so repainting the control repaints the mark too.
#pragma once

#include "platform/win32.h"

void DrawFocusMark(HDC dc, const RECT& rect, COLORREF colour);
