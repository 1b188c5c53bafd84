/*
 * Carries file bytes through wide text and back without loss. SequenceLength judges the bytes at
 * one position: a valid sequence goes to DecodeUtf8, a rejected byte becomes one surrogate code
 * point. Encoding finds those surrogates and hands the stretches between them to EncodeUtf8. This
 * is unambiguous because SequenceLength also rejects encoded surrogates, so decoding yields that
 * range for raw bytes only.
 */
#include "settings/utf8_bytes.h"

#include "settings/utf8.h"

namespace {

constexpr unsigned long kByteBase = 0xDC00;

bool IsSurrogate(unsigned long c) { return c >= 0xD800 && c <= 0xDFFF; }

// The length of the well-formed UTF-8 sequence at p[0..size), or 0 when there is none.
std::size_t SequenceLength(const unsigned char* p, std::size_t size) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned long c, minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a truncated sequence.
    if (length > size) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 gives 0, below 0x800.
    if (c < minimum || c > 0x10FFFF || IsSurrogate(c)) return 0;
    return length;
}

}  // namespace

std::wstring DecodeUtf8KeepingBytes(const char* bytes, std::size_t size) {
    std::wstring out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = SequenceLength(p + i, size - i);
        if (length == 0) {
            out.push_back(static_cast<wchar_t>(kByteBase + p[i]));
            // Only one byte is consumed, so the next is judged afresh: E2 82 41 becomes U+DCE2,
            // U+DC82, "A".
            ++i;
            continue;
        }
        out += DecodeUtf8(bytes + i, length);
        i += length;
    }
    return out;
}

std::string EncodeUtf8KeepingBytes(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0;  // start of the pending run of ordinary characters
    // Runs one step past the text so that the last run is flushed by the same code.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const unsigned long c = end ? 0 : static_cast<unsigned long>(text[i]);
        if (!end && !(c >= kByteBase + 0x80 && c <= kByteBase + 0xFF)) continue;
        out += EncodeUtf8(text.substr(run, i - run));
        if (!end) out.push_back(static_cast<char>(c - kByteBase));
        run = i + 1;
    }
    return out;
}

std::wstring WithoutSurrogates(std::wstring text) {
    for (wchar_t& c : text)
        if (IsSurrogate(static_cast<unsigned long>(c))) c = L'?';
    return text;
}
