/*
 * Encodes wide text in two passes: it is first split into whole Unicode code points, then each is
 * either copied or written as "%XX" escapes. Surrogate halves are thus settled before any UTF-8
 * byte is computed, and the second pass meets no value above 0x10FFFF. Empty text gives an empty
 * result.
 */
#include "telemetry/query_value.h"

#include <cstdint>
#include <cwchar>
#include <vector>

namespace {

void AppendEscaped(std::wstring& out, unsigned byte) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    out += L'%';
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

// The code points of a wide text: UTF-16 pairs joined where wchar_t is 16 bits wide, a lone
// half of a pair or a value beyond Unicode read as U+FFFD.
std::vector<std::uint32_t> CodePoints(const std::wstring& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
            static_cast<std::uint32_t>(text[i + 1]) >= 0xDC00 && static_cast<std::uint32_t>(text[i + 1]) <= 0xDFFF) {
            // The low half is consumed here by ++i, so the loop does not read it again as a lone
            // half. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::wstring EncodeQueryValue(const std::wstring& text) {
    std::wstring out;
    for (std::uint32_t c : CodePoints(text)) {
        if (c >= 0x80) {
            // Four bytes are enough because CodePoints caps values at 0x10FFFF. U+6E38 takes the
            // three-byte branch: E6, B8, then the shared last byte B8, giving "%E6%B8%B8".
            unsigned char bytes[4];
            int n = 0;
            if (c < 0x800) {
                bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            } else {
                bytes[n++] = static_cast<unsigned char>(0xF0 | (c >> 18));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            }
            bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            for (int i = 0; i < n; ++i) AppendEscaped(out, bytes[i]);
            continue;
        }
        const bool escaped = c <= 0x20 || c == 0x7F || std::wcschr(L"#%+\"<>\\^`{|}", static_cast<wchar_t>(c)) != nullptr;
        if (escaped)
            AppendEscaped(out, c);
        else
            out += static_cast<wchar_t>(c);
    }
    return out;
}
