// The address splitter and the prefix match the browser policy decides with. The parts put
// back together are the address (nothing lost, nothing read twice); the authority ends where
// an engine ends it; a match means the address starts with the prefix's scheme and authority
// as text, so a trusted address quoted in the query or the fragment never makes one; and the
// fragment, which the server never sees, never changes the verdict.
// Input: address \x01 prefix.
#include <cwctype>
#include <string>

#include "browser/web_address.h"
#include "fuzz_input.h"

namespace {

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

void CheckParts(const std::wstring& address) {
    const CWebAddress parts = SplitWebAddress(address);
    FUZZ_CHECK(parts.scheme.find(L':') == std::wstring::npos &&
               parts.scheme == Lower(parts.scheme));
    FUZZ_CHECK(parts.authority.find_first_of(L"/\\?#") == std::wstring::npos);
    FUZZ_CHECK(parts.pathAndQuery.find(L'#') == std::wstring::npos);
    const std::size_t question = parts.pathAndQuery.find(L'?');
    FUZZ_CHECK(parts.query ==
               (question == std::wstring::npos ? L"" : parts.pathAndQuery.substr(question + 1)));
    // Put back together: the scheme as written (it is kept in lower case), "//" when the
    // address had it, the rest as it was.
    std::wstring rebuilt;
    std::size_t at = 0;
    if (!parts.scheme.empty()) {
        FUZZ_CHECK(Lower(address.substr(0, parts.scheme.size())) == parts.scheme);
        rebuilt = address.substr(0, parts.scheme.size()) + L":";
        at = parts.scheme.size() + 1;
    }
    if (!parts.authority.empty() || address.compare(at, 2, L"//") == 0)
        rebuilt += L"//" + parts.authority;
    rebuilt += parts.pathAndQuery;
    if (address.find(L'#') != std::wstring::npos) rebuilt += L"#" + parts.fragment;
    FUZZ_CHECK(rebuilt == address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const auto input = SplitInput(data, size, 2);
    const std::wstring address = Utf8ToWide(input[0]), prefix = Utf8ToWide(input[1]);
    CheckParts(address);
    CheckParts(prefix);
    IsInDocumentAddress(address);
    const bool matches = MatchesWebPrefix(address, prefix);
    if (matches) {
        const CWebAddress p = SplitWebAddress(prefix);
        const std::wstring origin = p.scheme + L"://" + Lower(p.authority);
        FUZZ_CHECK(!p.authority.empty());
        FUZZ_CHECK(Lower(address.substr(0, origin.size())) == origin);
    }
    // The fragment plays no part: the prefix quoted after a '#' changes nothing.
    if (address.find(L'#') == std::wstring::npos)
        FUZZ_CHECK(MatchesWebPrefix(address + L"#" + prefix, prefix) == matches);
    return 0;
}
