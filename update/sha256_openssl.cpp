/*
 * Computes SHA-256 with OpenSSL's init, update and final steps, in one update for memory and one
 * per block for a file. Both ways end in Finish, and the context and file are released on every
 * return.
 */
#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "settings/helpers.h"
#include "update/sha256.h"

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The digest is accepted only if OpenSSL reports exactly 32 bytes written.
bool Finish(EVP_MD_CTX* ctx, unsigned char digest[kSha256Bytes]) {
    unsigned int length = 0;
    return EVP_DigestFinal_ex(ctx, digest, &length) == 1 && length == kSha256Bytes;
}

}  // namespace

bool Sha256OfBytes(const unsigned char* data, std::size_t size,
                   unsigned char digest[kSha256Bytes]) {
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(ctx.get(), data, size) == 1 && Finish(ctx.get(), digest);
}

bool Sha256OfFile(const std::wstring& path, unsigned char digest[kSha256Bytes],
                  std::uint64_t* length) {
    std::string narrow;
    if (!ToNarrow(path.c_str(), narrow) || narrow.empty()) return false;
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(narrow.c_str(), "rb"),
                                                       &std::fclose);
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return false;
    unsigned char block[16384];
    std::size_t got = 0;
    std::uint64_t total = 0;
    // fread gives 0 at the end and on an error alike; ferror tells them apart below. A 20000-byte
    // file takes blocks of 16384 and 3616.
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        if (EVP_DigestUpdate(ctx.get(), block, got) != 1) return false;
        total += got;
    }
    // Set before the last checks, so it counts only when the result is true.
    if (length) *length = total;
    return !std::ferror(file.get()) && Finish(ctx.get(), digest);
}
