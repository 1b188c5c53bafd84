// Café traces on Windows: HKLM keys in both registry views and the process snapshot.
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32.h"
#include <tlhelp32.h>

#include "telemetry/hklm_views_win32.h"
#include "telemetry/netbar_detect.h"

std::vector<HklmView> MachineViews() {
    return {{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}};
}

bool KeyExistsInViews(const wchar_t* path, const std::vector<HklmView>& views,
                      const KeyOpener& open) {
    while (*path == L'\\') ++path;
    for (const HklmView& view : views) {
        HKEY key = nullptr;
        if (open(view.root, path, KEY_QUERY_VALUE | view.view, &key) != ERROR_SUCCESS) continue;
        RegCloseKey(key);
        return true;
    }
    return false;
}

bool HklmKeyExists(const wchar_t* path) {
    return KeyExistsInViews(path, MachineViews(),
                            [](HKEY root, const wchar_t* subkey, REGSAM access, HKEY* key) {
                                return RegOpenKeyExW(root, subkey, 0, access, key);
                            });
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
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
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
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        names.emplace_back(entry.szExeFile);
    CloseHandle(snapshot);
    return names;
}
