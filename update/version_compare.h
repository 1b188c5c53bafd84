// Versions as dotted components (3.0.0.1), compared component by component from the left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "build_config.h"

// The running client's version in dotted form; its digits give kClientVersion.
inline constexpr const wchar_t* kClientDottedVersion = L"" ZEM_VERSION_TEXT;

// The components of a dotted version: one or more groups of 1 to 9 decimal digits separated
// by single dots, nothing else (no blanks, signs or empty groups). False otherwise.
bool ParseDottedVersion(const std::wstring& text, std::vector<std::uint32_t>& parts);
// -1, 0 or 1 as a is below, equal to or above b; missing trailing components count as 0,
// so 3.0 equals 3.0.0.0 and 2.9.9.9.9 is below 3.0.0.0.
int CompareVersionParts(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
