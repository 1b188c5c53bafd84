/*
 * Checks the signature with CNG, which wants a digest, a fixed-width r and s and a key blob
 * instead of the message, DER and hex text. The inputs are converted first, and the provider is
 * opened only once they are all well formed. From there a single path leads to the end, so that
 * the handles are closed whatever the result.
 */
#include "update/ecdsa_p256_verify.h"

#include <cstring>
#include <vector>

#include "platform/win32.h"
#include "update/ecdsa_der_signature.h"
#include "update/hex_bytes.h"
#include "update/sha256.h"

#include <bcrypt.h>

namespace {

constexpr ULONG kCoordinateBytes = 32;

}  // namespace

bool VerifyEcdsaP256Sha256(const unsigned char* message, std::size_t messageSize,
                           const unsigned char* signature, std::size_t signatureSize,
                           const std::string& publicKeyHex) {
    std::vector<unsigned char> point;
    unsigned char rs[2 * kCoordinateBytes];
    // The decoder refuses a null signature itself, so there is no separate test.
    if (signatureSize > kEcdsaP256MaxSignatureBytes ||
        !DecodeEcdsaDerSignature(signature, signatureSize, rs) || !DecodeHex(publicKeyHex, point) ||
        point.size() != 1 + 2 * kCoordinateBytes || point[0] != 0x04)
        return false;
    unsigned char digest[kSha256Bytes];
    if (!Sha256OfBytes(message, messageSize, digest)) return false;

    // The key blob CNG imports: its header, then X and Y.
    std::vector<unsigned char> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kCoordinateBytes);
    BCRYPT_ECCKEY_BLOB header = {};
    header.dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    header.cbKey = kCoordinateBytes;
    std::memcpy(blob.data(), &header, sizeof header);
    // Skips the 04 marker: the blob holds only the 64 coordinate bytes after its header.
    std::memcpy(blob.data() + sizeof header, point.data() + 1, 2 * kCoordinateBytes);

    BCRYPT_ALG_HANDLE alg = nullptr;
    if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) != 0)
        return false;
    BCRYPT_KEY_HANDLE key = nullptr;
    bool verified = false;
    if (BCryptImportKeyPair(alg, nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob.data(),
                            static_cast<ULONG>(blob.size()), 0) == 0) {
        // Zero is the success status; any other, a mismatch included, leaves verified false.
        verified =
            BCryptVerifySignature(key, nullptr, digest, sizeof digest, rs, sizeof rs, 0) == 0;
        BCryptDestroyKey(key);
    }
    // Closed after the key that was imported through it.
    BCryptCloseAlgorithmProvider(alg, 0);
    return verified;
}
