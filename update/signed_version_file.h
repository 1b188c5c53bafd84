// The rules a downloaded version file must pass before anything in it is believed: its
// detached signature, its keys, its serial and its expiry. Pure: bytes in, a verdict out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "build_config.h"
#include "update/update_records.h"

// Bigger version files are refused before a byte is written.
inline constexpr std::size_t kVersionFileMaxBytes = 64 * 1024;

// What a verified version file says, from its "version" section.
struct VersionFileFacts {
    std::wstring currentVersion;  // "currentversion", as text (dotted)
    std::wstring upgradeRange;    // "upgraderange"
    std::uint64_t serial = 0;     // "serial": never lower than the last one accepted
    std::wstring expiresText;     // "expires", e.g. 2027-01-31T00:00:00Z
    std::int64_t expires = 0;     // the same, as seconds since 1970 (UTC)
    std::string sha256;           // "sha256" of the installer, 64 lower-case hex digits
    bool hasSize = false;         // "size" of the installer in bytes was given
    std::uint64_t size = 0;
    std::string fileSha256;  // SHA-256 of the file's own bytes (set by CheckVersionFile)
};

// The furthest ahead of the running clock an expiry may lie: one signature cannot be
// replayed for longer than this.
inline constexpr std::int64_t kVersionFileMaxLifetimeSeconds = 90LL * 24 * 60 * 60;

// The day the launcher was built (UTC midnight): no clock reading before it is believed.
inline constexpr std::int64_t kBuildDayUtcSeconds = ZEM_BUILD_DAY_UTC;

// The highest serial accepted so far, with the SHA-256 of the file that carried it.
struct AcceptedSerial {
    std::uint64_t serial = 0;  // 0 with an empty digest: none accepted yet
    std::string fileSha256;    // empty when not recorded
};

// The keys of the text (which must already be verified). VersionFileKeys when a required
// key ("currentversion", "serial", "expires", "sha256") is missing or malformed, when the
// optional "size" is malformed, or when any of them, or the section itself, appears twice
// (two readers could then see two different files). Without the installer's digest an old,
// validly signed installer could be run under a new version number.
UpdateRefusal ReadVersionFileKeys(const std::string& bytes, VersionFileFacts& facts);

// The whole check, in order: size cap, signature (over the exact bytes), keys, serial not
// below the last one, an equal serial only for the very file accepted with it (its bytes'
// SHA-256), a clock not before the build's day, expiry after now and at most
// kVersionFileMaxLifetimeSeconds after it.
UpdateRefusal CheckVersionFile(const std::string& bytes, const std::string& signature,
                               const std::string& publicKeyHex, const AcceptedSerial& last,
                               std::int64_t now, VersionFileFacts& facts);
