// The launcher's per-user data directory, its fixed files, and the temporary folder.
// Every folder path ends in the platform's path separator.
#pragma once

#include <string>

// DATA: the application-data folder + "quarne" + "zem"; created on the first call, cached.
std::wstring GetDataDir();
// DATA + separator + "Upgrade" + separator; every missing folder along it is created on
// every call.
std::wstring GetUpgradeDir();
// DATA + "Daskel.ini".
std::wstring GetSettingsIniPath();
// The upgrade folder + "LastUpgrade.ini".
std::wstring GetLastUpgradeIniPath();
// The upgrade folder + "quarneDaskelUpgrade.exe".
std::wstring GetUpgraderPath();
// The user's temporary folder as the platform reports it; computed once, cached.
std::wstring GetTempDir();
// Creates every missing folder along the path; true when the whole path exists afterwards.
// An empty path gives false.
bool EnsureDirectory(const std::wstring& path);

// Tests only: use folder as the application-data folder instead of the platform's, and
// forget both cached paths so that the next call computes them again. An empty folder goes
// back to the platform's.
void SetAppDataFolderForTesting(const std::wstring& folder);
