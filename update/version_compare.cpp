#include "update/version_compare.h"

#include <algorithm>

namespace {
constexpr std::size_t kMaxDigits = 9;  // any group fits 32 bits
}  // namespace

bool ParseDottedVersion(const std::wstring& text, std::vector<std::uint32_t>& parts) {
    parts.clear();
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == L'.') {
            if (digits == 0) return false;
            parts.push_back(value);
            value = 0;
            digits = 0;
            continue;
        }
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9' || ++digits > kMaxDigits) return false;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return !parts.empty();
}

int CompareVersionParts(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
