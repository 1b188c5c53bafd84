// The proxy for one of the launcher's own requests, as the desktop's proxy resolver gives it
// for the address: the same resolver the page's network stack asks, so the launcher's
// requests and the page always take the same road (environment variables in either case,
// the desktop's settings, no-proxy lists).
#pragma once

#include <string>

// A proxy address libcurl takes ("http://host:port", "socks5://host:port"), or "" for a
// direct connection (also when the resolver fails or offers only kinds curl cannot use).
std::string ProxyForUrl(const std::string& url);
