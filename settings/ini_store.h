// The INI store: single values of "Daskel.ini" or of another INI file named by full path.
// An empty file argument means GetSettingsIniPath(). A missing file, section or key gives
// the default; values read back are at most 259 characters.
#pragma once

#include <string>

std::wstring GetIniString(std::wstring section, std::wstring key, std::wstring defaultValue,
                          std::wstring file);
int GetIniInt(std::wstring section, std::wstring key, int defaultValue, std::wstring file);
// Creates the file, section and key as needed and replaces an existing value. Line breaks in
// the value are stored as blanks: a value never adds lines of its own to the file.
void WriteIniString(std::wstring section, std::wstring key, std::wstring value, std::wstring file);
// Adds one to the whole number under section/key (0 when missing) and stores it in one step
// that no other writer of the file, in this process or another, comes between; gives the new
// number, also when it could not be stored. The largest number stays as it is.
int IncrementIniInt(std::wstring section, std::wstring key, std::wstring file);
// Removes the temporary files that writes killed midway left next to the file (only the
// store's own, and none that a write running now still uses).
void RemoveStaleIniTemporaries(std::wstring file);
