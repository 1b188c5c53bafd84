#include "settings/ini_store.h"

#include "settings/data_dir.h"
#include "settings/profile_file.h"

namespace {

std::wstring ResolveFile(std::wstring file) { return file.empty() ? GetSettingsIniPath() : file; }

}  // namespace

std::wstring GetIniString(std::wstring section, std::wstring key, std::wstring defaultValue,
                          std::wstring file) {
    return StoreReadString(section, key, defaultValue, ResolveFile(std::move(file)));
}

int GetIniInt(std::wstring section, std::wstring key, int defaultValue, std::wstring file) {
    return StoreReadInt(section, key, defaultValue, ResolveFile(std::move(file)));
}

void WriteIniString(std::wstring section, std::wstring key, std::wstring value, std::wstring file) {
    // Some stored values come from outside (an address that failed to load, a version text
    // from the download server); a line break in them must not become a section or key.
    for (wchar_t& c : value)
        if (c == L'\r' || c == L'\n') c = L' ';
    StoreWriteString(section, key, value, ResolveFile(std::move(file)));
}

int IncrementIniInt(std::wstring section, std::wstring key, std::wstring file) {
    return StoreIncrementInt(section, key, ResolveFile(std::move(file)));
}

void RemoveStaleIniTemporaries(std::wstring file) {
    StoreRemoveStaleTemporaries(ResolveFile(std::move(file)));
}
