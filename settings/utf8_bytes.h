// A lossless reading of file bytes as wide text, for rewriting a file in which only some
// lines change: bytes that are not UTF-8 (a line another program wrote in a legacy code page)
// travel as the code points U+DC80..U+DCFF and are written back as the same bytes.
#pragma once

#include <cstddef>
#include <string>

// Valid UTF-8 decodes as usual; each byte of a malformed or truncated sequence becomes
// U+DC00 + the byte.
std::wstring DecodeUtf8KeepingBytes(const char* bytes, std::size_t size);
// The inverse: U+DC80..U+DCFF become their bytes, everything else is encoded as WideToUtf8
// does.
std::string EncodeUtf8KeepingBytes(const std::wstring& text);
// Text from a caller, made safe to pass through EncodeUtf8KeepingBytes: surrogate code points
// become "?" here (as the store always wrote them), so that a caller cannot write raw bytes.
std::wstring WithoutSurrogates(std::wstring text);
