// Under Windows the codec gives what the system's own UTF-8 conversion gives for everything
// both define alike: well-formed text both ways, and U+FFFD for a lone surrogate.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/text/utf8_codec.h"

namespace {

std::string SystemUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring SystemWide(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), &out[0], n);
    return out;
}

TEST(Utf8CodecWin32, AgreesWithTheSystemConversion) {
    const std::wstring texts[] = {L"",
                                  L"plain",
                                  L"\u00E9\u6E38\u620F",
                                  L"\U0001F600 \U0010FFFF",
                                  L"\uFFFD\uFFFF",
                                  std::wstring(1, static_cast<wchar_t>(0xD800)) + L"a",
                                  L"a" + std::wstring(1, static_cast<wchar_t>(0xDC00))};
    for (const std::wstring& text : texts) EXPECT_EQ(SystemUtf8(text), WideToUtf8(text));
    const std::string bytes[] = {"", "plain", "\xC3\xA9\xE6\xB8\xB8", "\xF0\x9F\x98\x80",
                                 "\xEF\xBF\xBD"};
    for (const std::string& b : bytes) EXPECT_EQ(SystemWide(b), Utf8ToWide(b));
}

}  // namespace
