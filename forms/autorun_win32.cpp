// The per-user Run value "Zemrath" under HKEY_CURRENT_USER.
#include "platform/win32.h"
#include "forms/autorun.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The query, the write and the delete share this name, so they act on the same value.
const wchar_t kValueName[] = L"Zemrath";

}  // namespace

bool IsAutoRunEnabled() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    LONG result = RegQueryValueExW(key, kValueName, nullptr, &type, nullptr, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool EnableAutoRun(const std::wstring& executablePath) {
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &key) != ERROR_SUCCESS) return false;
    // "\"%s\" %s" with the path and the switch; the size counts the characters without the
    // terminator.
    const std::wstring data = L"\"" + executablePath + L"\" /autorun";
    LONG result =
        RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>(data.size() * 2));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool DisableAutoRun() {
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &key) != ERROR_SUCCESS) return false;
    // A missing value makes the delete fail, which gives false.
    LONG result = RegDeleteValueW(key, kValueName);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
