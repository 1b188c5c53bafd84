#include "update_signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Borrows the key and accepts null, which lets callers pass on a failed load or key generation
// unchecked.
std::string Sign(EVP_PKEY* key, const std::string& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, data, message.size()) != 1)
        return {};
    // The first call only reported the largest size possible. A DER signature varies in length, so
    // the string is cut to the real length after the second call.
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, data,
                       message.size()) != 1)
        return {};
    signature.resize(length);
    return signature;
}

}  // namespace

std::string FormatVersionFile(const VersionFileText& keys) {
    std::string text = "[version]\r\ncurrentversion=" + keys.currentVersion +
                       "\r\nupgraderange=" + keys.upgradeRange + "\r\nserial=" + keys.serial +
                       "\r\nexpires=" + keys.expires + "\r\n";
    if (!keys.sha256.empty()) text += "sha256=" + keys.sha256 + "\r\n";
    if (!keys.size.empty()) text += "size=" + keys.size + "\r\n";
    return text;
}

std::string SignP256Sha256(const std::string& keyPemPath, const std::string& message) {
    FILE* file = std::fopen(keyPemPath.c_str(), "r");
    if (!file) return {};
    Key key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::fclose(file);
    return Sign(key.get(), message);
}

std::string SignWithStrangerKey(const std::string& message) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free);
    // The key is freed on return and its public half is never handed out.
    return Sign(key.get(), message);
}

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string UtcTimestampInDays(int days) {
    // Widened before multiplying, as 86400 seconds times more than 24855 days would overflow a
    // 32-bit int. Negative days give a time in the past.
    const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file and an empty one look the same to the caller.
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
