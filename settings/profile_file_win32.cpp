#include "platform/win32.h"
#include "settings/profile_file.h"

#include <cstdint>
#include <cwctype>

#include "settings/ini_text.h"

std::wstring StoreReadString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& defaultValue, const std::wstring& file) {
    wchar_t buffer[260] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, 260,
                             file.c_str());
    return buffer;
}

int StoreReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                 const std::wstring& file) {
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

bool StoreWriteString(const std::wstring& section, const std::wstring& key,
                      const std::wstring& value, const std::wstring& file) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) !=
           FALSE;
}

namespace {

// The private-profile functions lock each call on its own; a count's read and write need one
// lock around both, shared by every process that counts in the same file.
std::wstring CountMutexName(const std::wstring& file) {
    std::uint32_t hash =
        2166136261u;  // FNV-1a over the path, letter case folded as the file system does
    for (wchar_t c : file) {
        hash ^= static_cast<std::uint32_t>(std::towlower(c));
        hash *= 16777619u;
    }
    std::wstring name = L"Local\\ZemrathIniCount-";
    for (int shift = 28; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
    return name;
}

}  // namespace

int StoreIncrementInt(const std::wstring& section, const std::wstring& key,
                      const std::wstring& file) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, CountMutexName(file).c_str());
    const bool held = mutex != nullptr && WaitForSingleObject(mutex, INFINITE) != WAIT_FAILED;
    const int next = NextCount(StoreReadInt(section, key, 0, file));
    StoreWriteString(section, key, std::to_wstring(next), file);
    if (held) ReleaseMutex(mutex);
    if (mutex != nullptr) CloseHandle(mutex);
    return next;
}

// The private-profile writer leaves no files of its own behind.
void StoreRemoveStaleTemporaries(const std::wstring&) {}
