// Address splitting for the libcurl build, with the same part limits as the Windows build.
#include "net/http_transport.h"

#include <cwctype>

namespace {

constexpr std::size_t kMaxHost = 1023;
constexpr std::size_t kMaxUser = 255;
constexpr std::size_t kMaxPassword = 255;
constexpr std::size_t kMaxPath = 1023;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Five digits at most keep value at 99999 or below, so it cannot overflow before the range test. 0
// and 65536 are refused, 08080 gives 8080, and port is written only on success.
bool ParsePort(const std::wstring& text, unsigned& port) {
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + unsigned(c - L'0');
    }
    if (value == 0 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

bool CrackUrl(const std::wstring& url, CrackedUrl& parts) {
    std::size_t sep = url.find(L"://");
    if (sep == std::wstring::npos || sep == 0) return false;
    std::wstring scheme = Lower(url.substr(0, sep));
    for (wchar_t c : scheme)
        if (!std::iswalnum(c) && c != L'+' && c != L'-' && c != L'.') return false;
    CrackedUrl out;
    out.scheme = scheme == L"http"    ? UrlScheme::Http
                 : scheme == L"https" ? UrlScheme::Https
                                      : UrlScheme::Other;
    out.port = out.scheme == UrlScheme::Https ? 443 : 80;

    std::size_t authStart = sep + 3;
    std::size_t pathStart = url.find_first_of(L"/?#", authStart);
    if (pathStart == std::wstring::npos) pathStart = url.size();
    std::wstring authority = url.substr(authStart, pathStart - authStart);
    out.path = url.substr(pathStart);

    std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) {
        std::wstring credentials = authority.substr(0, at);
        authority.erase(0, at + 1);
        std::size_t colon = credentials.find(L':');
        out.user = credentials.substr(0, colon);
        if (colon != std::wstring::npos) out.password = credentials.substr(colon + 1);
    }
    std::size_t portSep = std::wstring::npos;
    if (!authority.empty() && authority[0] == L'[') {
        std::size_t close = authority.find(L']');
        if (close == std::wstring::npos) return false;
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != L':') return false;
            portSep = close + 1;
        }
    } else {
        portSep = authority.find(L':');
    }
    out.host = authority.substr(0, portSep);
    if (portSep != std::wstring::npos && portSep + 1 < authority.size() &&
        !ParsePort(authority.substr(portSep + 1), out.port))
        return false;

    if (out.host.empty() || out.host.size() > kMaxHost || out.user.size() > kMaxUser ||
        out.password.size() > kMaxPassword || out.path.size() > kMaxPath)
        return false;
    for (wchar_t c : out.host)
        if (c <= L' ') return false;
    parts = std::move(out);
    return true;
}
