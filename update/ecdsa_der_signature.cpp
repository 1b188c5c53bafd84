/*
 * Walks the signature with a single offset: the outer header is checked first, then ReadInteger
 * runs twice, each call starting where the last one stopped and filling one half of rs. A false
 * result can leave rs partly written.
 */
#include "update/ecdsa_der_signature.h"

#include <cstring>

namespace {

constexpr std::size_t kHalf = 32;

// One INTEGER at der[at]; advances at past it.
bool ReadInteger(const unsigned char* der, std::size_t size, std::size_t& at,
                 unsigned char out[kHalf]) {
    if (at + 2 > size || der[at] != 0x02) return false;
    std::size_t length = der[at + 1];
    at += 2;
    if (length == 0 || length > kHalf + 1 || at + length > size) return false;
    const unsigned char* value = der + at;
    at += length;
    if (value[0] & 0x80) return false;                                    // negative
    if (length > 1 && value[0] == 0 && !(value[1] & 0x80)) return false;  // not the shortest form
    // A value whose top bit is set carries a leading zero: 33 bytes 00 80 ... become 32. After
    // this step, 33 bytes without that zero are refused.
    if (value[0] == 0 && length > 1) {
        ++value;
        --length;
    }
    if (length > kHalf) return false;
    std::memset(out, 0, kHalf);
    std::memcpy(out + (kHalf - length), value, length);
    return true;
}

}  // namespace

bool DecodeEcdsaDerSignature(const unsigned char* der, std::size_t size, unsigned char rs[64]) {
    // With der[1] at 70, size must be exactly 72.
    if (der == nullptr || size < 2 || der[0] != 0x30 || (der[1] & 0x80) || der[1] + 2u != size)
        return false;
    std::size_t at = 2;
    return ReadInteger(der, size, at, rs) && ReadInteger(der, size, at, rs + kHalf) && at == size;
}
