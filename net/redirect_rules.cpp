#include "net/redirect_rules.h"

bool IsRedirectStatus(std::uint32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectKeepsMethod(std::uint32_t status) { return status == 307 || status == 308; }

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The scheme of an absolute reference ("name:" before any "/", "?" or "#"), or npos.
std::size_t SchemeEnd(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L':') return i > 0 ? i : std::wstring::npos;
        bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        bool other = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
        // A scheme starts with a letter, and any other character ends the search: "a/b:c" stops at
        // the slash and counts as relative.
        if (!letter && !(i > 0 && other)) return std::wstring::npos;
    }
    return std::wstring::npos;
}

}  // namespace

bool ResolveRedirect(const std::wstring& from, const std::wstring& location, std::wstring& to) {
    std::size_t begin = 0, end = location.size();
    while (begin < end && IsBlank(location[begin])) ++begin;
    while (end > begin && IsBlank(location[end - 1])) --end;
    const std::wstring ref = location.substr(begin, end - begin);
    if (ref.empty()) return false;
    for (wchar_t c : ref)
        if (c < L' ' || c == 0x7F) return false;
    if (SchemeEnd(ref) != std::wstring::npos) {
        to = ref;
        return true;
    }
    const std::size_t schemeSep = from.find(L"://");
    if (schemeSep == std::wstring::npos) return false;
    if (ref.compare(0, 2, L"//") == 0) {
        to = from.substr(0, schemeSep + 1) + ref;
        return true;
    }
    const std::size_t authorityEnd = from.find_first_of(L"/?#", schemeSep + 3);
    const std::wstring origin = from.substr(0, authorityEnd);
    if (ref[0] == L'/') {
        to = origin + ref;
        return true;
    }
    // Relative to the folder of the current path (its query and fragment dropped).
    std::wstring path =
        authorityEnd == std::wstring::npos ? std::wstring() : from.substr(authorityEnd);
    path = path.substr(0, path.find_first_of(L"?#"));
    const std::size_t slash = path.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"/" : path.substr(0, slash + 1);
    if (ref[0] == L'?' || ref[0] == L'#') {
        to = origin + (path.empty() ? L"/" : path) + ref;
        return true;
    }
    to = origin + folder + ref;
    return true;
}

bool RedirectAllowed(UrlScheme from, UrlScheme to) {
    if (to == UrlScheme::Https) return from != UrlScheme::Other;
    if (to == UrlScheme::Http) return from == UrlScheme::Http;
    return false;
}
