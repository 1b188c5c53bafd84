// UTF-8 encoding of wide text (UTF-32 on Linux), used at the file-system edges.
#pragma once

#include <cstddef>
#include <string>

// Code points that cannot be encoded (surrogates, values above U+10FFFF) become "?".
std::string EncodeUtf8(const std::wstring& text);
// Each malformed or truncated sequence becomes U+FFFD; a NUL byte ends nothing here.
std::wstring DecodeUtf8(const char* bytes, std::size_t size);
