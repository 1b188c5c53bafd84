// Small text, path and shell helpers shared by the whole launcher.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The platform's path separator: a backslash on Windows, a slash on Linux.
#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

// The text with a path separator appended, unless it is empty or already ends with one.
std::wstring AddBackslash(std::wstring text);
// The text with every occurrence of a non-empty token removed (the search goes on at the
// position of each removal).
std::wstring RemoveAll(std::wstring text, const std::wstring& token);
// The pieces between separators; empty pieces between two separators count, a trailing
// piece only when it is not empty.
std::vector<std::wstring> SplitString(wchar_t separator, const std::wstring& text);
// The decimal integer at the start of the text after optional blanks and sign; 0 when there
// is none or it does not fit 32 bits.
int ParseInt(const std::wstring& text);
// A new GUID as 36 upper-case characters with dashes; the previous result when the system
// cannot make one.
std::wstring NewGuidString();
// Opens an http or https address in the external browser; any other address is ignored.
void OpenUrl(const std::wstring& url);
// Conversions between wide text and the system's narrow code page (UTF-8 on Linux). A null
// input gives false and leaves the output alone.
bool ToNarrow(const wchar_t* text, std::string& out);
bool ToWide(const char* text, std::wstring& out);
// 32 lower-case hex digits of 16 bytes, high half of each byte first.
std::wstring HexLower(const unsigned char bytes[16]);
// The text after the first "name=" anywhere in the address, up to the next "&" or the end.
std::wstring GetUrlParam(const std::wstring& name, const std::wstring& url);
// The time as local time, formatted with strftime rules into at most 127 characters; empty
// on failure.
std::wstring FormatLocalTime(const std::wstring& format, std::int64_t time);
// The text after the last "/" of an address (query included); empty when there is none.
std::wstring UrlFileName(const std::wstring& url);

// True when the address's scheme (the text before the first ":") is http or https, in any
// case. OpenUrl opens nothing else.
bool IsWebAddress(const std::wstring& url);
// 16 bytes laid out as the platform's GUID structure, formatted as NewGuidString gives it.
std::wstring FormatGuid(const unsigned char bytes[16]);
