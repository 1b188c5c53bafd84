// Café traces on Windows: HKLM keys (a 32-bit process sees the 32-bit view) and the process
// snapshot.
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32.h"
#include <tlhelp32.h>

#include "telemetry/netbar_detect.h"

bool HklmKeyExists(const wchar_t* path) {
  while (*path == L'\\') ++path;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool IsProcessRunning(const wchar_t* name) {
  // A process that is still starting can be listed with an empty name: an empty name
  // matches nothing.
  if (!name || !*name) return false;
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

std::vector<std::wstring> RunningProcessNames() {
  std::vector<std::wstring> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    names.emplace_back(entry.szExeFile);
  CloseHandle(snapshot);
  return names;
}
