// The DER form of an ECDSA signature turned into the fixed-width r and s that CNG verifies.
#pragma once

#include <cstddef>

// Strict DER only: SEQUENCE (short length) of exactly two positive INTEGERs in their
// shortest form, each fitting 32 bytes, and nothing after them. rs receives r then s, each
// left-padded to 32 bytes.
bool DecodeEcdsaDerSignature(const unsigned char* der, std::size_t size, unsigned char rs[64]);
