// ProxyForUrl through GLib's default GProxyResolver, which the web view's network stack uses
// as well. The resolver is thread-safe; each lookup is synchronous on the calling worker.
#include "net/proxy_for_url.h"

#include <gio/gio.h>

#include <cstring>

namespace {

// The kinds of proxy libcurl speaks, by the scheme GLib gives them.
bool CurlSpeaks(const char* proxy) {
    for (const char* scheme :
         {"http://", "https://", "socks4://", "socks4a://", "socks5://", "socks5h://"})
        if (g_ascii_strncasecmp(proxy, scheme, std::strlen(scheme)) == 0) return true;
    return false;
}

}  // namespace

std::string ProxyForUrl(const std::string& url) {
    GProxyResolver* resolver = g_proxy_resolver_get_default();
    if (resolver == nullptr) return std::string();
    GError* error = nullptr;
    gchar** proxies = g_proxy_resolver_lookup(resolver, url.c_str(), nullptr, &error);
    if (error != nullptr) g_error_free(error);
    std::string chosen;
    // The resolver lists them in the order to try; the first one curl can use is taken, and
    // "direct://" first means no proxy.
    for (gchar** p = proxies; p != nullptr && *p != nullptr; ++p) {
        if (g_ascii_strcasecmp(*p, "direct://") == 0) break;
        // GLib's "socks://" is the version-5 protocol.
        if (g_ascii_strncasecmp(*p, "socks://", 8) == 0) {
            chosen = std::string("socks5://") + (*p + 8);
            break;
        }
        if (CurlSpeaks(*p)) {
            chosen = *p;
            break;
        }
    }
    g_strfreev(proxies);
    return chosen;
}
