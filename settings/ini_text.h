// The rules of INI text as the private-profile functions apply them: how a value is found,
// read back and replaced. Pure text work, no files; used by the Linux store.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The stored value of the key in the first section of that name, names compared ignoring
// case and surrounding blanks; nothing when the section or key is missing, when the key's
// line has no "=", or when the key stands before any section header.
std::optional<std::wstring> FindIniValue(const std::wstring& text, const std::wstring& section,
                                         const std::wstring& key);
// A stored value as read into a buffer of capacity characters (terminator included): one
// pair of enclosing quotes is dropped, the text is cut to capacity - 1 characters, and
// nothing after an embedded NUL is kept.
std::wstring CopyIniValue(const std::wstring& stored, std::size_t capacity);
// The integer of a value: blanks and control characters, an optional sign, then decimal
// digits, wrapping modulo 2^32 like the platform's conversion.
int ParseIniInt(const std::wstring& value);
// The text with the key set to value: the key's line is rewritten when the key exists,
// otherwise a line is added at the end of the section, or a new section at the end of the
// text. Every other line is kept as it was.
std::wstring SetIniValue(const std::wstring& text, const std::wstring& section,
                         const std::wstring& key, const std::wstring& value);

// The number after a stored count (the stored text is outside input: at the largest number
// the count stays there).
int NextCount(int stored);
