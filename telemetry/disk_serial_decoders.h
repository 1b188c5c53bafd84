// Turning the raw serial data that disks report into text. Every decoder gives at most 63
// characters; bytes become characters with sign extension, as 16-bit units on every platform.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::size_t kMaxSerialTextChars = 63;

// The ten IDENTIFY words 10 to 19: high byte then low byte of each word, spaces dropped,
// zero bytes kept (so zero padding ends the text where it starts).
std::wstring AtaSerialToText(const std::uint16_t words[10]);
// A serial reported as hexadecimal text of byte-swapped 16-bit words, read back into its
// characters; bytes 0 and 0x20 are left out, non-hex digits count as 0.
std::wstring HexSerialToText(const std::string& text);
// Every fourth byte of the text from the first, spaces dropped.
std::wstring MediaSerialToText(const std::string& text);

// The serial words 10 to 19 of a 512-byte IDENTIFY block (little-endian words), decoded.
std::wstring IdentifyBlockSerial(const unsigned char* identify);

// The serial of the identity block the Linux kernel hands out (HDIO_GET_IDENTITY): the kernel
// has already put bytes 20 to 39 in reading order, so they are decoded as they stand (spaces
// dropped, a zero byte ends the text). Gives the same text as IdentifyBlockSerial gives for
// the raw IDENTIFY data of the same disk.
std::wstring KernelIdentitySerial(const unsigned char* identity);

// Whether a decoded serial may be used: its first character is an ASCII letter or digit.
bool IsAcceptableSerialText(const std::wstring& text);
