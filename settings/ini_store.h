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
void WriteIniString(std::wstring section, std::wstring key, std::wstring value,
                    std::wstring file);
