// The page that turns a navigation with a form body into a real form POST on an engine that
// has no way to send a request body itself: it submits a form to the target address whose
// fields are the body's name=value pairs.
//
// The engine encodes the form again, so the body that arrives is byte for byte the given one
// when the body is already in the form encoding's own canonical shape (pairs joined by '&',
// letters, digits and "*-._" as they are, space as '+', every other byte as %XX with capital
// hex digits, no lone line breaks). Other bodies arrive as the canonical encoding of the same
// pairs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A complete HTML document (UTF-8). The address and the body appear in it only as escaped
// script strings, so neither can change what the page does.
std::string BuildFormPostPage(const std::string& urlUtf8, const std::vector<uint8_t>& body);

// The body's pairs, percent-decoded ('+' as space), as the page will submit them.
std::vector<std::pair<std::string, std::string>> SplitFormBody(const std::vector<uint8_t>& body);
