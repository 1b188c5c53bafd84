#include "telemetry/md5_digest.h"

#include <openssl/evp.h>

#include <cstring>

bool Md5Digest(const void* data, std::size_t size, unsigned char out[16]) {
    std::memset(out, 0, 16);
    unsigned int length = 0;
    return EVP_Digest(data, size, out, &length, EVP_md5(), nullptr) == 1 && length == 16;
}
