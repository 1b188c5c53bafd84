// MD5 through CryptoAPI, which every Windows the launcher runs on provides.
#include "telemetry/md5_digest.h"

#include <cstring>

#include "platform/win32.h"
#include <wincrypt.h>

bool Md5Digest(const void* data, std::size_t size, unsigned char out[16]) {
    std::memset(out, 0, 16);
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return false;
    bool ok = false;
    HCRYPTHASH hash = 0;
    if (CryptCreateHash(provider, CALG_MD5, 0, 0, &hash)) {
        DWORD length = 16;
        ok = CryptHashData(hash, static_cast<const BYTE*>(data), static_cast<DWORD>(size), 0) &&
             CryptGetHashParam(hash, HP_HASHVAL, out, &length, 0) && length == 16;
        CryptDestroyHash(hash);
    }
    CryptReleaseContext(provider, 0);
    if (!ok) std::memset(out, 0, 16);
    return ok;
}
