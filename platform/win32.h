// The one platform header of the user-interface code. On Windows it is the real SDK; on Linux
// it is our own subset of the same API (platform/posix), implemented over GTK or in memory.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <windowsx.h>
#else
#include "platform/posix/win32_subset.h"
#endif
