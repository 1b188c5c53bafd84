// Hex text of binary values (keys, digests) as build constants and version files carry them.
#pragma once

#include <string>
#include <vector>

// Two hex digits per byte, either case; false for an odd length or any other character.
bool DecodeHex(const std::string& hex, std::vector<unsigned char>& bytes);
// Lower-case hex digits, high half of each byte first.
std::string EncodeHex(const unsigned char* bytes, std::size_t count);
