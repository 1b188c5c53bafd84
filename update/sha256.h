// SHA-256 through the platform's own crypto (OpenSSL on Linux, CNG on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kSha256Bytes = 32;

// The digest of bytes in memory. False when the platform cannot compute it.
bool Sha256OfBytes(const unsigned char* data, std::size_t size, unsigned char digest[kSha256Bytes]);
// The digest of a whole file, read in blocks (never held in memory), and its length when
// length is given. False when the file cannot be read.
bool Sha256OfFile(const std::wstring& path, unsigned char digest[kSha256Bytes],
                  std::uint64_t* length = nullptr);
