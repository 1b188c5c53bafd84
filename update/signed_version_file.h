// The rules a downloaded version file must pass before anything in it is believed: its
// detached signature, its keys, its serial and its expiry. Pure: bytes in, a verdict out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "update/update_records.h"

// Bigger version files are refused before a byte is written.
inline constexpr std::size_t kVersionFileMaxBytes = 64 * 1024;

// What a verified version file says, from its "version" section.
struct VersionFileFacts {
    std::wstring currentVersion; // "currentversion", as text (dotted)
    std::wstring upgradeRange;   // "upgraderange"
    std::uint64_t serial = 0;    // "serial": never lower than the last one accepted
    std::wstring expiresText;    // "expires", e.g. 2027-01-31T00:00:00Z
    std::int64_t expires = 0;    // the same, as seconds since 1970 (UTC)
    std::string sha256;          // "sha256" of the installer, 64 lower-case hex digits; empty: none
    bool hasSize = false;        // "size" of the installer in bytes was given
    std::uint64_t size = 0;
};

// The keys of the text (which must already be verified). VersionFileKeys when a required
// key ("currentversion", "serial", "expires") is missing or malformed, when an optional
// one ("sha256", "size") is malformed, or when any of them, or the section itself, appears
// twice (two readers could then see two different files).
UpdateRefusal ReadVersionFileKeys(const std::string& bytes, VersionFileFacts& facts);

// The whole check, in order: size cap, signature (over the exact bytes), keys, serial not
// below lastSerial, expiry after now.
UpdateRefusal CheckVersionFile(const std::string& bytes, const std::string& signature,
                               const std::string& publicKeyHex, std::uint64_t lastSerial,
                               std::int64_t now, VersionFileFacts& facts);
