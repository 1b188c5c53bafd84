// INI text rules: finding, copying and replacing a value in arbitrary text.
// Input: text \x01 section \x01 key \x01 value.
#include <cwctype>

#include "fuzz_input.h"
#include "settings/ini_text.h"

namespace {

// Names and values that survive the trip unchanged: letters and digits only.
bool Plain(const std::wstring& s) {
    if (s.empty() || s.size() > 40) return false;
    for (wchar_t c : s)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const auto parts = SplitInput(data, size, 4);
    const std::wstring text = Utf8ToWide(parts[0]), section = Utf8ToWide(parts[1]),
                       key = Utf8ToWide(parts[2]), value = Utf8ToWide(parts[3]);
    if (const auto stored = FindIniValue(text, section, key)) {
        for (std::size_t capacity : {0u, 1u, 2u, 30u, 260u}) {
            const std::wstring copy = CopyIniValue(*stored, capacity);
            FUZZ_CHECK(capacity == 0 ? copy.empty() : copy.size() < capacity);
        }
        ParseIniInt(*stored);
    }
    const std::wstring written = SetIniValue(text, section, key, value);
    // A value written under plain names reads back as written.
    if (Plain(section) && Plain(key) && Plain(value)) {
        const auto back = FindIniValue(written, section, key);
        FUZZ_CHECK(back && *back == value);
    }
    return 0;
}
