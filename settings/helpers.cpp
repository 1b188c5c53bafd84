// The platform-neutral text and path helpers.
#include "settings/helpers.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "settings/local_time.h"

std::wstring AddBackslash(std::wstring text) {
    if (!text.empty() && text.back() != kPathSeparator) text.push_back(kPathSeparator);
    return text;
}

std::wstring RemoveAll(std::wstring text, const std::wstring& token) {
    if (token.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(token, pos)) != std::wstring::npos) text.erase(pos, token.size());
    return text;
}

std::vector<std::wstring> SplitString(wchar_t separator, const std::wstring& text) {
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(separator, start)) != std::wstring::npos;
         start = pos + 1)
        pieces.push_back(text.substr(start, pos - start));
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

int ParseInt(const std::wstring& text) {
    // Reads like a stream extraction into an int: blanks, an optional sign, then digits; a
    // number that does not fit is a failed extraction.
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > limit) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

std::wstring HexLower(const unsigned char bytes[16]) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(32);
    for (int i = 0; i < 16; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return hex;
}

std::wstring GetUrlParam(const std::wstring& name, const std::wstring& url) {
    const std::wstring needle = name + L"=";
    const std::size_t pos = url.find(needle);
    if (pos == std::wstring::npos) return std::wstring();
    const std::size_t start = pos + needle.size();
    const std::size_t end = url.find(L'&', start);
    return url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

std::wstring FormatLocalTime(const std::wstring& format, std::int64_t time) {
    // Some C runtimes write past the size they are given when the text does not fit, so the
    // buffer has ample room beyond the 128 characters asked for, and a format long enough to
    // outgrow that room is refused.
    constexpr std::size_t kLimit = 128;
    if (format.size() > 256) return std::wstring();
    std::tm local{};
    if (!ToLocalTime(time, local)) return std::wstring();
    std::vector<wchar_t> buffer(4096, L'\0');
    const std::size_t length = std::wcsftime(buffer.data(), kLimit, format.c_str(), &local);
    if (length == 0 || length >= kLimit) return std::wstring();
    return std::wstring(buffer.data(), length);
}

std::wstring UrlFileName(const std::wstring& url) {
    const std::size_t pos = url.rfind(L'/');
    if (pos == std::wstring::npos) return std::wstring();
    return url.substr(pos + 1);
}

bool IsWebAddress(const std::wstring& url) {
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos) return false;
    std::wstring scheme = url.substr(0, colon);
    for (wchar_t& c : scheme) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return scheme == L"http" || scheme == L"https";
}

std::wstring FormatGuid(const unsigned char bytes[16]) {
    // Laid out as the platform's GUID structure: one 32-bit, two 16-bit fields in
    // little-endian order, then eight single bytes.
    const unsigned long data1 =
        static_cast<unsigned long>(bytes[0]) | static_cast<unsigned long>(bytes[1]) << 8 |
        static_cast<unsigned long>(bytes[2]) << 16 | static_cast<unsigned long>(bytes[3]) << 24;
    const unsigned data2 = bytes[4] | bytes[5] << 8;
    const unsigned data3 = bytes[6] | bytes[7] << 8;
    wchar_t buffer[40] = {};
    std::swprintf(buffer, 40, L"%.8lX-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X", data1, data2,
                  data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                  bytes[15]);
    return buffer;
}
