#include "telemetry/query_value.h"

#include <cwchar>

#include "platform/text/utf8_codec.h"

namespace {

void AppendEscaped(std::wstring& out, unsigned byte) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    out += L'%';
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

}  // namespace

std::wstring EncodeQueryValue(const std::wstring& text) {
    std::wstring out;
    // A lone half of a UTF-16 pair or a value beyond Unicode is sent as U+FFFD.
    for (char byte : WideToUtf8(text)) {
        const unsigned c = static_cast<unsigned char>(byte);
        const bool escaped = c >= 0x80 || c <= 0x20 || c == 0x7F ||
                             std::wcschr(L"#%+\"<>\\^`{|}", static_cast<wchar_t>(c)) != nullptr;
        if (escaped)
            AppendEscaped(out, c);
        else
            out += static_cast<wchar_t>(c);
    }
    return out;
}
