// ECDSA over the P-256 curve with SHA-256, checked with the platform's own crypto (OpenSSL
// on Linux, CNG on Windows): the scheme of the version file's detached signature.
#pragma once

#include <cstddef>
#include <string>

// The longest DER signature of the scheme: SEQUENCE { INTEGER r, INTEGER s }, each of up to
// 33 bytes.
inline constexpr std::size_t kEcdsaP256MaxSignatureBytes = 72;

// signature: the DER form that "openssl dgst -sha256 -sign" writes. publicKeyHex: the
// uncompressed point (04, X, Y) as 130 hex digits. False for malformed input of any kind
// and for a signature that does not verify.
bool VerifyEcdsaP256Sha256(const unsigned char* message, std::size_t messageSize,
                           const unsigned char* signature, std::size_t signatureSize,
                           const std::string& publicKeyHex);
