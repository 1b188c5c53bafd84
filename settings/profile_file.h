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
