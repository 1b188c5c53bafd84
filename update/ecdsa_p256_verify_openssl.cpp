/*
 * Checks the signature by wrapping the raw public point in the key encoding OpenSSL can parse,
 * then hashing and verifying in one call. Sizes and the key text are checked before any OpenSSL
 * object is made. The key and the context free themselves on every return.
 */
#include "update/ecdsa_p256_verify.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "update/hex_bytes.h"

namespace {

// The 04 marker, then 32 bytes each for X and Y.
constexpr std::size_t kPointBytes = 65;
// The fixed start of a P-256 SubjectPublicKeyInfo: id-ecPublicKey, prime256v1, and the bit
// string that holds the uncompressed point.
const unsigned char kSpkiPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                     0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                     0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};

}  // namespace

bool VerifyEcdsaP256Sha256(const unsigned char* message, std::size_t messageSize,
                           const unsigned char* signature, std::size_t signatureSize,
                           const std::string& publicKeyHex) {
    std::vector<unsigned char> point;
    if (signature == nullptr || signatureSize == 0 || signatureSize > kEcdsaP256MaxSignatureBytes ||
        !DecodeHex(publicKeyHex, point) || point.size() != kPointBytes || point[0] != 0x04)
        return false;
    // 26 fixed bytes plus the 65 of the point make 91; the prefix fits only a point of that size,
    // hence the check above.
    std::vector<unsigned char> spki(kSpkiPrefix, kSpkiPrefix + sizeof kSpkiPrefix);
    spki.insert(spki.end(), point.begin(), point.end());
    // d2i_PUBKEY moves the pointer it is given, so it gets a copy.
    const unsigned char* cursor = spki.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &cursor, static_cast<long>(spki.size())), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !ctx) return false;
    // OpenSSL takes only the strict DER form, as the Windows build's decoder does.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    // Only 1 means verified: a mismatch gives 0 and other failures may give a negative value.
    return EVP_DigestVerify(ctx.get(), signature, signatureSize, message, messageSize) == 1;
}
