// Linux: the process facts of the Win32 subset.
#pragma once

#include "platform/posix/win32_types.h"

// The process command line as one text, program path first: the arguments of
// /proc/self/cmdline joined by one blank, an argument with a blank or tab (or an empty one)
// in double quotes, as Windows presents a command line. Computed once; the text lives for the
// process.
LPWSTR GetCommandLineW();

// The process id, as getpid gives it.
DWORD GetCurrentProcessId();

// The running executable's path (/proc/self/exe), cut to size - 1 characters and terminated
// when the buffer is too small, as Windows does. Returns the characters copied; 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
