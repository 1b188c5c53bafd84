// The little a test engine without an HTML engine needs to know about a page it fetched: the
// address of the link element with a given id, the document's title, and where a link's
// address leads from the page's own address. No markup beyond that is understood.
#pragma once

#include <string>

// The href of the first element whose id attribute is exactly id, with "&amp;" turned back
// into "&". Empty when there is no such element, or it has no href, or the href is only "#".
std::string FindLinkById(const std::string& page, const std::string& id);

// The text between <title> and </title>, or empty.
std::string FindTitle(const std::string& page);

// The absolute address a link leads to from the page at base ("http://host[:port]/path...").
// Absolute http(s) addresses come back unchanged, "/..." goes to base's host, anything else is
// taken relative to base's folder. Empty when base is not absolute.
std::wstring ResolveLink(const std::wstring& base, const std::wstring& link);
