// What the demo platform needs to publish an update as a release does: the version file's
// text, its detached P-256 signature (DER, as "openssl dgst -sha256 -sign" writes it) and
// the installer's SHA-256.
#pragma once

#include <cstdint>
#include <string>

// The keys of the version file's "version" section, in the order they are written.
struct VersionFileText {
    std::string currentVersion;
    std::string upgradeRange;
    std::string serial = "1";
    std::string expires;  // YYYY-MM-DDTHH:MM:SSZ
    std::string sha256;   // empty: not written
    std::string size;     // empty: not written
};

std::string FormatVersionFile(const VersionFileText& keys);
// The signature of message with the PEM private key; empty when the key is unusable.
std::string SignP256Sha256(const std::string& keyPemPath, const std::string& message);
// A signature of message by a P-256 key made for the call (one the launcher never trusts).
std::string SignWithStrangerKey(const std::string& message);
// 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);
// The UTC time now + days, as YYYY-MM-DDTHH:MM:SSZ.
std::string UtcTimestampInDays(int days);
// The whole file, or empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
