/*
 * Computes SHA-256 digests through Windows CNG, for bytes in memory or for a file read block by
 * block. Both functions put one hash object on the stack, feed it the pieces in order and take the
 * digest once at the end. A failed setup is not reported by the constructor; it shows as false
 * from the next Update or Finish.
 */
#include "update/sha256.h"

#include "platform/win32.h"

#include <bcrypt.h>

namespace {

// One SHA-256 computation with CNG; every handle is closed when it ends.
class CCngSha256 {
public:
    CCngSha256() {
        if (BCryptOpenAlgorithmProvider(&alg_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
            alg_ = nullptr;
            return;
        }
        if (BCryptCreateHash(alg_, &hash_, nullptr, 0, nullptr, 0, 0) != 0) hash_ = nullptr;
    }
    ~CCngSha256() {
        if (hash_) BCryptDestroyHash(hash_);
        if (alg_) BCryptCloseAlgorithmProvider(alg_, 0);
    }
    CCngSha256(const CCngSha256&) = delete;
    CCngSha256& operator=(const CCngSha256&) = delete;

    bool Update(const unsigned char* data, ULONG size) {
        return hash_ && BCryptHashData(hash_, const_cast<PUCHAR>(data), size, 0) == 0;
    }
    bool Finish(unsigned char digest[kSha256Bytes]) {
        return hash_ && BCryptFinishHash(hash_, digest, kSha256Bytes, 0) == 0;
    }

private:
    BCRYPT_ALG_HANDLE alg_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace

bool Sha256OfBytes(const unsigned char* data, std::size_t size,
                   unsigned char digest[kSha256Bytes]) {
    CCngSha256 sha;
    while (size > 0) {
        // CNG takes a ULONG length, so a large size is cut into pieces of at most 256 MiB: 600 MiB
        // goes in as 256, 256 and 88.
        const ULONG piece = size > 0x10000000u ? 0x10000000u : static_cast<ULONG>(size);
        if (!sha.Update(data, piece)) return false;
        data += piece;
        size -= piece;
    }
    return sha.Finish(digest);
}

bool Sha256OfFile(const std::wstring& path, unsigned char digest[kSha256Bytes],
                  std::uint64_t* length) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CCngSha256 sha;
    unsigned char block[16384];
    DWORD got = 0;
    bool ok = true;
    std::uint64_t total = 0;
    // A read error leaves ok false, while a successful read of 0 bytes is the end of the file and
    // leaves it true.
    while (ok && (ok = ReadFile(file, block, sizeof block, &got, nullptr) != 0) && got > 0) {
        ok = sha.Update(block, got);
        total += got;
    }
    CloseHandle(file);
    if (length) *length = total;
    return ok && sha.Finish(digest);
}
