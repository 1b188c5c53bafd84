// A small file fetched beside another (a detached signature): downloaded with a size cap,
// read into memory and deleted again.
#pragma once

#include <cstddef>
#include <string>

// GET url into path; false when the request fails or the response is longer than maxBytes
// (refused before anything is written). The file is deleted either way.
bool FetchSmallFile(const std::wstring& url, const std::wstring& path, std::size_t maxBytes,
                    std::string& bytes);
// The whole file when it holds at most maxBytes; false when it is longer or unreadable.
bool ReadSmallFile(const std::wstring& path, std::size_t maxBytes, std::string& bytes);
