// Linux: the subset of the Win32 API the launcher uses, declared by us. Each area has its own
// header; this one gathers them so callers include only platform/win32.h.
#pragma once

#include "platform/posix/win32_gdi.h"
#include "platform/posix/win32_menu.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/win32_process.h"
#include "platform/posix/win32_resources.h"
#include "platform/posix/win32_shell.h"
#include "platform/posix/win32_tray.h"
#include "platform/posix/win32_types.h"
#include "platform/posix/win32_window.h"
#include "platform/posix/zem_backend.h"
