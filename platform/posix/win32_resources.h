// Resources of the Linux build: the same resource script as the Windows build, compiled into
// the binary by tools/rcgen and looked up by the same identifiers.
#pragma once

#include "platform/posix/win32_types.h"

// The module handle of the launcher itself; resources are looked up in the embedded table
// whatever module handle is passed, as there is only one module.
HINSTANCE GetModuleHandleW(LPCWSTR moduleName);

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
