/*
 * Answers the data directory's questions through Windows calls, reporting failure as an empty
 * string or false.
 */
#include <vector>

#include "platform/win32.h"
#include "settings/file_system.h"

#include <shlobj.h>
#include <shlwapi.h>

std::wstring QueryAppDataFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE)) return std::wstring();
    return buffer;
}

std::wstring QueryTempFolder() {
    wchar_t buffer[260] = {};
    const DWORD length = GetTempPathW(260, buffer);
    // When the path fits, the result is its length without the terminator; 0 means failure and
    // gives empty text.
    if (length < 260) return std::wstring(buffer, length);
    // A longer path: the platform told the size it needs.
    std::vector<wchar_t> large(length + 1, L'\0');
    const DWORD again = GetTempPathW(length + 1, large.data());
    // If the path grew between the calls, it no longer fits and the result is empty.
    return again <= length ? std::wstring(large.data(), again) : std::wstring();
}

bool PathExists(const std::wstring& path) { return PathFileExistsW(path.c_str()) != FALSE; }

bool CreateOneDirectory(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}
