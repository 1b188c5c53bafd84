#include "telemetry/disk_serial_decoders.h"

namespace {

// The character a byte becomes: sign-extended to 16 bits, the same on both platforms even
// where wchar_t is 32 bits wide, so the fingerprint text does not depend on the build.
wchar_t ByteToChar(unsigned char byte) {
    return static_cast<wchar_t>(
        static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte))));
}

void AppendCut(std::wstring& out, wchar_t c) {
    if (out.size() < kMaxSerialTextChars) out.push_back(c);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

int PairValue(const std::string& text, std::size_t at) {
    const int high = at < text.size() ? HexDigitValue(text[at]) : 0;
    const int low = at + 1 < text.size() ? HexDigitValue(text[at + 1]) : 0;
    return high * 16 + low;
}

}  // namespace

std::wstring AtaSerialToText(const std::uint16_t words[10]) {
    std::wstring out;
    for (int i = 0; i < 10; ++i) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(words[i] >> 8),
                                        static_cast<unsigned char>(words[i] & 0xFF)};
        for (unsigned char byte : bytes)
            if (byte != 0x20) AppendCut(out, ByteToChar(byte));
    }
    // Zero bytes were written as characters: the text ends at the first of them.
    const std::size_t end = out.find(L'\0');
    if (end != std::wstring::npos) out.resize(end);
    return out;
}

std::wstring IdentifyBlockSerial(const unsigned char* identify) {
    std::uint16_t words[10];
    for (int i = 0; i < 10; ++i)
        words[i] = static_cast<std::uint16_t>(identify[20 + 2 * i] | (identify[21 + 2 * i] << 8));
    return AtaSerialToText(words);
}

std::wstring KernelIdentitySerial(const unsigned char* identity) {
    // Back into words whose high byte comes first, the order the raw data has.
    std::uint16_t words[10];
    for (int i = 0; i < 10; ++i)
        words[i] = static_cast<std::uint16_t>((identity[20 + 2 * i] << 8) | identity[21 + 2 * i]);
    return AtaSerialToText(words);
}

std::wstring HexSerialToText(const std::string& text) {
    std::wstring out;
    for (std::size_t group = 0; group < text.size(); group += 4) {
        for (std::size_t pair : {group + 2, group}) {
            const int value = PairValue(text, pair);
            if (value != 0 && value != 0x20)
                AppendCut(out, ByteToChar(static_cast<unsigned char>(value)));
        }
    }
    return out;
}

std::wstring MediaSerialToText(const std::string& text) {
    std::wstring out;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte != 0x20) AppendCut(out, ByteToChar(byte));
    }
    return out;
}

bool IsAcceptableSerialText(const std::wstring& text) {
    if (text.empty()) return false;
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
