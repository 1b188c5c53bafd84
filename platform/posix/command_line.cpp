#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/win32_process.h"
#include "platform/text/utf8_codec.h"

namespace {

// One argument as the Windows command-line rules read it back: quotes around an argument
// with a blank, a backslash before an inner quote, backslashes before a quote doubled.
std::wstring QuoteArgument(const std::wstring& arg) {
    // An empty argument has to become a pair of quotes, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3: two stand for the backslash, the
        // third escapes the quote.
        if (c == L'"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // Trailing backslashes meet the closing quote, so they are doubled to keep it from being
    // escaped.
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::wstring ReadCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::wstring line;
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        if (!line.empty()) line.push_back(L' ');
        line += QuoteArgument(Utf8ToWide(raw.substr(start, end - start)));
        start = end + 1;
    }
    return line;
}

}  // namespace

LPWSTR GetCommandLineW() {
    // Never destroyed: it is read by code that runs while static objects are destroyed.
    static std::wstring* line = new std::wstring(ReadCommandLine());
    // Every caller gets the same buffer, so a change made through the pointer is seen by later
    // callers.
    return line->data();
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return 0;
    const std::wstring wide = Utf8ToWide(std::string(path, static_cast<std::size_t>(length)));
    const DWORD copied = wide.size() < size ? static_cast<DWORD>(wide.size()) : size - 1;
    wide.copy(buffer, copied);
    buffer[copied] = L'\0';
    return copied;
}
