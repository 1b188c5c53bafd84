// The launcher's one UTF-8 codec and its pair of conversions, the same code in both builds:
// wide strings are UTF-32 on Linux and UTF-16 on Windows, UTF-8 is what files, the network,
// GTK and WebKit speak.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Strict decoding: each maximal subpart of an ill-formed sequence becomes one U+FFFD, as the
// Unicode standard recommends (a truncated sequence is one U+FFFD and the byte after it is
// read on its own); no overlong forms, no surrogates, nothing above U+10FFFF.
std::wstring Utf8ToWide(std::string_view utf8);
// What has no UTF-8 form (a lone surrogate; in UTF-32 also a value above U+10FFFF) becomes
// U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

// The length of the well-formed sequence at the start of bytes[0..size): 1 to 4, or 0 when
// the first byte starts none (for readers that keep ill-formed bytes as they are).
std::size_t Utf8SequenceLength(const unsigned char* bytes, std::size_t size);
