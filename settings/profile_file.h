// The platform's reading and writing of one INI value in a named file (the private-profile
// functions on Windows, our own store elsewhere). Paths are full paths.
#pragma once

#include <string>

// A value read back is at most 259 characters; a missing file, section or key gives the
// default.
std::wstring StoreReadString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& defaultValue, const std::wstring& file);
int StoreReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                 const std::wstring& file);
// False when the file could not be written.
bool StoreWriteString(const std::wstring& section, const std::wstring& key,
                      const std::wstring& value, const std::wstring& file);
// Adds one to the whole number stored under section/key (0 when missing) and stores it, as one
// step no other writer of the file, in this process or another, can come between; gives the
// new number, also when it could not be stored. The largest number stays as it is.
int StoreIncrementInt(const std::wstring& section, const std::wstring& key,
                      const std::wstring& file);
// Removes what writes of file killed midway left next to it, and nothing another running
// writer still uses.
void StoreRemoveStaleTemporaries(const std::wstring& file);
