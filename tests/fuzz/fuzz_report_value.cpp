// The usage reports' value encoder: whatever the text (any code points, lone surrogates and
// values beyond Unicode included), the query value is plain printable ASCII that ends
// nothing early, and a server's percent-decoding gives back exactly its UTF-8 form.
// Input: first byte even, then UTF-8 text; odd, then raw 32-bit wide units.
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "fuzz_input.h"
#include "telemetry/query_value.h"

namespace {

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    std::wstring text;
    if (data[0] % 2 == 0) {
        text = Utf8ToWide(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        for (std::size_t i = 1; i + 4 <= size; i += 4) {
            std::uint32_t unit = 0;
            std::memcpy(&unit, data + i, 4);
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
    const std::wstring encoded = EncodeQueryValue(text);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const wchar_t c = encoded[i];
        // Nothing that ends the request line, cuts the query or reads as something else.
        FUZZ_CHECK(c > 0x20 && c < 0x7F);
        FUZZ_CHECK(std::wcschr(L"#+\"<>\\^`{|}", c) == nullptr);
        if (c == L'%') {
            FUZZ_CHECK(i + 2 < encoded.size());
            const int high = HexDigit(encoded[i + 1]), low = HexDigit(encoded[i + 2]);
            FUZZ_CHECK(high >= 0 && low >= 0);
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(static_cast<char>(c));
        }
    }
    FUZZ_CHECK(decoded == WideToUtf8(text));
    return 0;
}
