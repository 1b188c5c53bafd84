// The MSAA object of a launcher window's client area (Windows only): its children are the
// window's painted controls as simple elements (child ids 1..n), described by what the window
// registered (form_accessibility.h).
#pragma once

#include <oleacc.h>

#include "platform/accessible_controls.h"

// Looks up the window's registered description on each call, so an object a client keeps
// after the window has gone answers with an error instead of reaching a destroyed form.
using AccessibleControlsLookup = IAccessibleControls* (*)(HWND);

// A new object with one reference.
IAccessible* NewControlsAccessible(HWND hwnd, AccessibleControlsLookup lookup);
