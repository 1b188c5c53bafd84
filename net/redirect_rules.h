// Which redirects a request follows. Both builds follow them in PerformRequest rather than
// inside the client library, so the limit and the refusals are the same everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "net/http_transport.h"

// At most this many redirects per request; one more is a failure.
constexpr int kMaxRedirects = 10;

// A status that sends the client elsewhere when it comes with a Location header.
bool IsRedirectStatus(std::uint32_t status);
// Whether the redirected request keeps its method and body (307, 308); the others are
// repeated as a GET without a body, as browsers and the platform's client do.
bool RedirectKeepsMethod(std::uint32_t status);
// The absolute address a Location value names, resolved against the address it came from
// (absolute, scheme-relative, absolute-path and relative forms). False when it cannot be
// resolved.
bool ResolveRedirect(const std::wstring& from, const std::wstring& location, std::wstring& to);
// A redirect is followed only to http or https, and never from https down to http.
bool RedirectAllowed(UrlScheme from, UrlScheme to);
