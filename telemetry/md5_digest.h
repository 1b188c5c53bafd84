// The MD5 digest (RFC 1321): the platform's own on Windows, written out on Linux.
#pragma once

#include <cstddef>

// False when the platform could not compute it; out is then all zero.
bool Md5Digest(const void* data, std::size_t size, unsigned char out[16]);
