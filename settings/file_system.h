// The few file-system facts the data directory needs, one implementation per platform.
#pragma once

#include <string>

// The user's application-data folder as the platform reports it (no separator added); empty
// when the platform cannot tell.
std::wstring QueryAppDataFolder();
// The user's temporary folder, ending in the path separator.
std::wstring QueryTempFolder();
bool PathExists(const std::wstring& path);
// Creates one folder whose parent exists; false when it cannot.
bool CreateOneDirectory(const std::wstring& path);
