// How a value of a usage report goes into its query string.
#pragma once

#include <string>

// A value as it goes into the query: unchanged, except for what a server would not read back
// as the same text. A blank or control character ends or breaks the request line, "#" cuts
// the query short, "%" and "+" would be decoded as an escape and a blank; those are
// percent-encoded. Non-ASCII text goes as the percent-encoded bytes of its UTF-8 form in
// both builds (the platform's client would otherwise turn it into the ANSI code page).
// "&" and "=" stay as they are.
std::wstring EncodeQueryValue(const std::wstring& text);
