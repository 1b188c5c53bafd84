/*
 * Cuts an address into its parts from the outside in and answers two questions from them. The
 * fragment comes off first, so no separator behind '#' counts. Splitting lower-cases the scheme
 * alone; MatchesWebPrefix folds the authority's case itself and compares paths exactly.
 */
#include "browser/web_address.h"

#include <cwctype>

namespace {

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

bool IsSchemeChar(wchar_t c, bool first) {
    const bool alpha = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (first) return alpha;
    return alpha || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

// Length of the scheme before ':' at the start of address, 0 when there is none.
size_t SchemeLength(const std::wstring& address) {
    // A character no scheme can hold ends the search, so "/a:b" has none, while "host:80" reads as
    // scheme "host". A leading ':' gives 0, the same as none.
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == L':') return i;
        if (!IsSchemeChar(address[i], i == 0)) return 0;
    }
    return 0;
}

}  // namespace

CWebAddress SplitWebAddress(const std::wstring& address) {
    CWebAddress parts;
    const size_t hash = address.find(L'#');
    const std::wstring body = address.substr(0, hash);
    if (hash != std::wstring::npos) parts.fragment = address.substr(hash + 1);

    size_t pos = 0;
    const size_t scheme = SchemeLength(body);
    if (scheme > 0) {
        parts.scheme = Lower(body.substr(0, scheme));
        pos = scheme + 1;
    }
    // pos is at most body.size(), since the colon lies inside body, so compare cannot throw.
    if (body.compare(pos, 2, L"//") == 0) {
        pos += 2;
        // Engines read a backslash in a web address as a slash: it ends the authority too.
        size_t end = body.find_first_of(L"/\\?", pos);
        if (end == std::wstring::npos) end = body.size();
        parts.authority = body.substr(pos, end - pos);
        pos = end;
    }
    parts.pathAndQuery = body.substr(pos);
    const size_t question = parts.pathAndQuery.find(L'?');
    if (question != std::wstring::npos) parts.query = parts.pathAndQuery.substr(question + 1);
    return parts;
}

bool MatchesWebPrefix(const std::wstring& address, const std::wstring& prefix) {
    const CWebAddress a = SplitWebAddress(address);
    const CWebAddress p = SplitWebAddress(prefix);
    if (a.scheme.empty() || a.scheme != p.scheme) return false;
    // Authorities must be equal as a whole, port included, so a longer host that merely begins
    // with the prefix's does not match.
    if (a.authority.empty() || Lower(a.authority) != Lower(p.authority)) return false;
    return a.pathAndQuery.compare(0, p.pathAndQuery.size(), p.pathAndQuery) == 0;
}

bool IsInDocumentAddress(const std::wstring& address) {
    if (address.empty()) return true;
    const std::wstring scheme = SplitWebAddress(address).scheme;
    if (scheme == L"javascript") return true;
    // Only the first 11 characters count, so "about:blank#top" qualifies too.
    return Lower(address.substr(0, 11)) == L"about:blank";
}
