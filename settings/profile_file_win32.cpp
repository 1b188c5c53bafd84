/*
 * Hands each request to the Windows private-profile functions, which do the file access, name
 * matching and parsing themselves.
 */
#include "platform/win32.h"
#include "settings/profile_file.h"

std::wstring StoreReadString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& defaultValue, const std::wstring& file) {
    // The terminator takes one place, so longer values are cut to 259 characters.
    wchar_t buffer[260] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, 260,
                             file.c_str());
    return buffer;
}

int StoreReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                   const std::wstring& file) {
    // The function returns an unsigned number; the cast restores negatives, so 4294967295 becomes
    // -1.
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

bool StoreWriteString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& value, const std::wstring& file) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                      file.c_str()) != FALSE;
}
