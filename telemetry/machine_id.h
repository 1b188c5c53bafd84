// The machine identifier: the MD5 digest of the processor signature, the first disk serial
// and a network adapter's address.
#pragma once

#include <string>

inline constexpr int kFingerprintChars = 128;

// Joins the parts that are present (null = missing) without separators into out.
void AssembleFingerprint(const wchar_t* cpuSignature, const wchar_t* diskSerial,
                         const wchar_t* macText, wchar_t out[kFingerprintChars]);
// Fills a zeroed buffer with this machine's fingerprint text.
void BuildMachineFingerprint(wchar_t out[kFingerprintChars]);
// 32 lower-case hex digits of the digest of the text in the narrow code page.
std::wstring MachineIdFromFingerprint(const wchar_t* fingerprint);
// This machine's identifier.
std::wstring GetMachineId();
