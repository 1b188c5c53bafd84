// Addresses from the web: splitting into parts, the file name of a download, and the marker
// parameters the login page puts into the addresses it navigates to.
#include "fuzz_input.h"
#include "net/http_transport.h"
#include "settings/helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const std::wstring url = Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    CrackedUrl parts;
    if (CrackUrl(url, parts)) {
        FUZZ_CHECK(parts.host.size() <= 1023 && parts.path.size() <= 1023);
        FUZZ_CHECK(parts.user.size() <= 255 && parts.password.size() <= 255);
    }
    const std::wstring name = UrlFileName(url);
    FUZZ_CHECK(name.find(L'/') == std::wstring::npos);
    for (const wchar_t* marker :
         {L"wd_username", L"wd_server", L"wd_entergame", L"wd_returnlogin"}) {
        const std::wstring value = GetUrlParam(marker, url);
        FUZZ_CHECK(value.find(L'&') == std::wstring::npos);
    }
    IsWebAddress(url);
    return 0;
}
