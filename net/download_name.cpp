#include "net/download_name.h"

#include <cwctype>

#include "settings/helpers.h"

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

// Windows ignores everything from the first dot, and blanks before it, when it looks for a
// device: "nul.txt" and "NUL .log" are the null device too.
bool IsDeviceName(const std::wstring& name) {
    std::wstring stem = Upper(name.substr(0, name.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    if (stem == L"NUL" || stem == L"CON" || stem == L"PRN" || stem == L"AUX") return true;
    return stem.size() == 4 &&
           (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace

bool IsSafeDownloadName(const std::wstring& name, bool mayBeEmpty) {
    if (name.empty()) return mayBeEmpty;
    if (name == L"." || name == L"..") return false;
    if (name.find(L'/') != std::wstring::npos || name.find(kPathSeparator) != std::wstring::npos)
        return false;
    return !IsDeviceName(name);
}
