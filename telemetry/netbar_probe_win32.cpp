// Café traces on Windows: HKLM keys (a 32-bit process sees the 32-bit view) and the process
// snapshot.
#include <cwchar>

#include "platform/win32.h"
#include <tlhelp32.h>

#include "telemetry/netbar_detect.h"

bool HklmKeyExists(const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool IsProcessRunning(const wchar_t* name) {
  // An empty name is no process; under Wine a process still starting shows with an empty
  // image name and would match it.
  if (name == nullptr || *name == L'\0') return false;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    found = std::wcscmp(entry.szExeFile, name) == 0;
  CloseHandle(snapshot);
  return found;
}
