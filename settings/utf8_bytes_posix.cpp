#include "settings/utf8_bytes.h"

#include "platform/text/utf8_codec.h"

namespace {

constexpr unsigned long kByteBase = 0xDC00;

bool IsSurrogate(unsigned long c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::wstring DecodeUtf8KeepingBytes(const char* bytes, std::size_t size) {
    std::wstring out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = Utf8SequenceLength(p + i, size - i);
        if (length == 0) {
            out.push_back(static_cast<wchar_t>(kByteBase + p[i]));
            ++i;
            continue;
        }
        out += Utf8ToWide(std::string_view(bytes + i, length));
        i += length;
    }
    return out;
}

std::string EncodeUtf8KeepingBytes(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0;  // start of the pending run of ordinary characters
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const unsigned long c = end ? 0 : static_cast<unsigned long>(text[i]);
        if (!end && !(c >= kByteBase + 0x80 && c <= kByteBase + 0xFF)) continue;
        out += WideToUtf8(std::wstring_view(text).substr(run, i - run));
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
