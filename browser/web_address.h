// The parts of an address the launcher's decisions rest on: scheme, authority, path with
// query, query and fragment. A decision taken on the parts cannot be fooled by text that
// merely appears in another part (a trusted address quoted in a query, a marker in the
// fragment that the server never sees).
#pragma once

#include <string>

struct CWebAddress {
    std::wstring scheme;        // lower case, without ':'; empty when the address has none
    std::wstring authority;     // between "//" and the path, as written; empty without "//"
    std::wstring pathAndQuery;  // from the end of the authority up to '#'
    std::wstring query;         // after the first '?' up to '#'
    std::wstring fragment;      // after the first '#'
};

CWebAddress SplitWebAddress(const std::wstring& address);

// True when address has the scheme and authority of prefix (case-insensitive) and its path
// and query start with those of prefix. The fragment of address plays no part.
bool MatchesWebPrefix(const std::wstring& address, const std::wstring& prefix);

// Addresses that stay in the document asking for them: script, the blank page, nothing.
bool IsInDocumentAddress(const std::wstring& address);
