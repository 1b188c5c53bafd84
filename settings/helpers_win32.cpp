// Windows side of the shell and text helpers: COM GUIDs, the shell, the ANSI code page.
#include <cstring>
#include <mutex>

#include "platform/win32.h"
#include "settings/helpers.h"

#include <objbase.h>
#include <shellapi.h>

std::wstring NewGuidString() {
    static std::mutex mutex;
    static std::wstring previous;
    std::lock_guard<std::mutex> lock(mutex);
    GUID guid;
    if (SUCCEEDED(CoCreateGuid(&guid))) {
        unsigned char bytes[16];
        std::memcpy(bytes, &guid, sizeof bytes);
        previous = FormatGuid(bytes);
    }
    return previous;
}

namespace {

// The address as one command-line argument: a quote cannot occur in a valid address, so it
// is percent-encoded rather than allowed to end the argument, and backslashes before the
// closing quote are doubled.
std::wstring QuoteArgument(const std::wstring& url) {
    std::wstring quoted = L"\"";
    for (wchar_t c : url) {
        if (c == L'"')
            quoted += L"%22";
        else
            quoted.push_back(c);
    }
    std::size_t trailing = 0;
    while (trailing < url.size() && url[url.size() - 1 - trailing] == L'\\') ++trailing;
    quoted.append(trailing, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace

void OpenUrl(const std::wstring& url) {
    if (!IsWebAddress(url)) return;
    const std::wstring argument = QuoteArgument(url);
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", L"iexplore", argument.c_str(), nullptr, SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW);
}

bool ToNarrow(const wchar_t* text, std::string& out) {
    if (!text) return false;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        out.clear();
        return false;
    }
    std::string buffer(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, buffer.data(), size, nullptr,
                        nullptr);
    buffer.resize(static_cast<std::size_t>(size) - 1);
    out = std::move(buffer);
    return true;
}

bool ToWide(const char* text, std::wstring& out) {
    if (!text) return false;
    const int size = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
    if (size <= 0) {
        out.clear();
        return false;
    }
    std::wstring buffer(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, buffer.data(), size);
    buffer.resize(static_cast<std::size_t>(size) - 1);
    out = std::move(buffer);
    return true;
}
