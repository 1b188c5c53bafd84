// Ed25519 check of a whole file against a detached signature (Linux builds, through OpenSSL).
#pragma once

#include <cstddef>
#include <string>

// The signature is the 64 raw bytes, the key 64 hex digits (the 32 raw bytes of the public
// key). False for any malformed input, an unreadable file or a signature that does not
// verify.
bool VerifyEd25519File(const std::wstring& path, const unsigned char* signature,
                       std::size_t signatureLength, const std::string& publicKeyHex);
