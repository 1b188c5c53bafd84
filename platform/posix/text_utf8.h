// Conversions between the launcher's wide strings (UTF-32 on Linux) and UTF-8 at the edges.
#pragma once

#include <string>

std::string ZemToUtf8(const std::wstring& text);
std::wstring ZemFromUtf8(const std::string& text);
