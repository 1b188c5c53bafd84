/*
 * Converts between wide text and UTF-8 without ever failing: what cannot be converted is replaced
 * and the loop goes on. Encoding chooses one to four bytes by the size of the code point. Decoding
 * takes the expected length from the lead byte, gathers continuation bytes, then checks the
 * finished value.
 */
#include "settings/utf8.h"

std::string EncodeUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const unsigned long c = static_cast<unsigned long>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                out.push_back('?');
                continue;
            }
            // The top four bits, then two groups of six: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

std::wstring DecodeUtf8(const char* bytes, std::size_t size) {
    std::wstring out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        int length;
        unsigned long c, minimum;
        // C0 and C1 could begin only overlong forms, so they fall through to the replacement
        // branch, as do stray continuation bytes and leads above F4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        int taken = 1;
        // Stops in front of the first byte that is not a continuation, leaving it to be decoded on
        // its own.
        while (taken < length && i + taken < size && (p[i + taken] & 0xC0) == 0x80) {
            c = (c << 6) | (p[i + taken] & 0x3F);
            ++taken;
        }
        if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(L'\uFFFD');
            // Skips just the bytes gathered, at least one, so the loop advances: E2 82 41 gives
            // one U+FFFD and then "A".
            i += taken;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        i += taken;
    }
    return out;
}
