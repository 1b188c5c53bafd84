#include "browser/scripted_page.h"

namespace {

std::string Unescape(std::string text) {
    const std::string amp = "&amp;";
    for (size_t at = text.find(amp); at != std::string::npos; at = text.find(amp, at + 1))
        text.replace(at, amp.size(), "&");
    return text;
}

// The value of name="..." inside one tag; false when the tag has none.
bool AttributeOf(const std::string& tag, const std::string& name, std::string& value) {
    // The leading space keeps a search for href from matching data-href.
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return false;
    const size_t start = at + key.size();
    const size_t end = tag.find('"', start);
    if (end == std::string::npos) return false;
    value = tag.substr(start, end - start);
    return true;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string FindLinkById(const std::string& page, const std::string& id) {
    if (id.empty()) return {};
    const std::string key = " id=\"" + id + "\"";
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + 1)) {
        const size_t open = page.rfind('<', at);
        const size_t close = page.find('>', at);
        if (open == std::string::npos || close == std::string::npos) continue;
        // The id must sit inside this tag, not in text after an earlier one.
        if (page.find('>', open) < at) continue;
        std::string href;
        // The first element with the id settles the answer, even when it has no href and a later
        // one repeats the id.
        if (!AttributeOf(page.substr(open, close - open), "href", href)) return {};
        href = Unescape(href);
        return href == "#" ? std::string() : href;
    }
    return {};
}

std::string FindTitle(const std::string& page) {
    const size_t open = page.find("<title>");
    if (open == std::string::npos) return {};
    const size_t start = open + 7;
    const size_t end = page.find("</title>", start);
    return end == std::string::npos ? std::string() : page.substr(start, end - start);
}

std::wstring ResolveLink(const std::wstring& base, const std::wstring& link) {
    if (StartsWith(link, L"http://") || StartsWith(link, L"https://")) return link;
    const size_t scheme = base.find(L"://");
    if (scheme == std::wstring::npos) return {};
    const size_t pathStart = base.find(L'/', scheme + 3);
    const std::wstring origin = pathStart == std::wstring::npos ? base : base.substr(0, pathStart);
    if (StartsWith(link, L"/")) return origin + link;
    std::wstring path = pathStart == std::wstring::npos ? L"/" : base.substr(pathStart);
    // The query goes first, as a slash in it would pass for a folder: with base path /a/b?x=/c and
    // link d, /a/b remains, then /a/, giving /a/d.
    path = path.substr(0, path.find_first_of(L"?#"));
    return origin + path.substr(0, path.rfind(L'/') + 1) + link;
}
