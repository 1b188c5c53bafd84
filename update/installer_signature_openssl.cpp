/*
 * Verifies a file's Ed25519 signature with OpenSSL. The signature length and the key text are
 * checked first, so malformed input costs no file access. The file is then read into memory as a
 * whole, because the one-call check needs the complete message.
 */
#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "settings/helpers.h"
#include "update/ed25519_verify.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length is tested before the loop, so hex[2 * i + 1] stays in range: 64 digits, the last pair
// at 62 and 63.
bool DecodeKey(const std::string& hex, unsigned char key[kKeyBytes]) {
    if (hex.size() != kKeyBytes * 2) return false;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// An empty file is no failure here: it gives an empty message, and the signature check decides.
bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes) {
    std::string narrow;
    if (!ToNarrow(path.c_str(), narrow) || narrow.empty()) return false;
    std::ifstream in(narrow, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool VerifyEd25519File(const std::wstring& path, const unsigned char* signature,
                       std::size_t signatureLength, const std::string& publicKeyHex) {
    unsigned char key[kKeyBytes];
    if (signature == nullptr || signatureLength != kSignatureBytes || !DecodeKey(publicKeyHex, key))
        return false;
    std::vector<unsigned char> message;
    if (!ReadWholeFile(path, message)) return false;

    // The raw 32 bytes are taken as they are, with no encoding around them. Either pointer may
    // come back null, so both are tested before use.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, kKeyBytes), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx) return false;
    // Ed25519 signs the message itself: no digest is named and the check is one call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // Anything but 1 counts as not verified, errors included.
    return EVP_DigestVerify(ctx.get(), signature, signatureLength, message.data(),
                            message.size()) == 1;
}
