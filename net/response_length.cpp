#include "net/response_length.h"

#include <optional>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::optional<std::uint32_t> Decimal(const std::string& text) {
    // Ten digits are enough for 4294967295 and keep the 64-bit sum from overflowing; 4294967296
    // passes here and fails the range check below.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

LengthVerdict JudgeContentLength(const std::vector<std::string>& contentLengths,
                                 const std::vector<std::string>& transferEncodings,
                                 std::uint32_t& length) {
    if (contentLengths.empty()) return LengthVerdict::Missing;
    for (const std::string& coding : transferEncodings)
        if (!Trim(coding).empty()) return LengthVerdict::Invalid;
    std::optional<std::uint32_t> agreed;
    // A header may also carry a comma-separated list; every element must be the same number.
    for (const std::string& header : contentLengths) {
        std::size_t start = 0;
        while (true) {
            std::size_t comma = header.find(',', start);
            std::optional<std::uint32_t> value = Decimal(
                Trim(header.substr(start, comma == std::string::npos ? comma : comma - start)));
            if (!value || (agreed && *agreed != *value)) return LengthVerdict::Invalid;
            agreed = value;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    length = *agreed;
    return LengthVerdict::Known;
}
