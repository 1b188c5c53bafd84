// What the update check leaves behind: why an update was refused and that the update
// channel went stale (the settings file's error section), and in "LastUpgrade.ini" the
// highest version file serial accepted so far with its file's digest, and the version last
// handed to the installer with how often it was.
#pragma once

#include <cstdint>
#include <string>

struct AcceptedSerial;

enum class UpdateRefusal {
    None,
    VersionFileTooLarge,   // the version file announced more than its cap
    VersionFileSignature,  // no detached signature, one too long, or one that does not verify
    VersionFileKeys,       // a signed file with a required key missing, malformed or repeated
    SerialRollback,        // a serial below the highest one accepted before
    SerialReused,          // the highest serial accepted before, on other content
    ClockBeforeBuild,      // the running clock reads earlier than the day the launcher was built
    Expired,               // the signed file's expiry has passed
    ExpiryTooFar,          // the signed file's expiry lies too far ahead of the clock
    VersionRollback,       // a version below the running one or the one last installed
    InstallerTooLarge,     // the installer announced more than the version file's size
    InstallerDigest,       // the installer's size or SHA-256 is not the version file's
    InstallerSignature,    // the installer's own signature does not verify
};

// The word recorded for a refusal ("" for None).
const wchar_t* UpdateRefusalName(UpdateRefusal refusal);
// [Error] UpdateRejected = the refusal's word, in the settings file.
void RecordUpdateRefusal(UpdateRefusal refusal);
// [Error] UpdateChannelStale = the expiry of the stale file; an empty text clears it.
void RecordStaleChannel(const std::wstring& expires);

// "version" / "serial" in "LastUpgrade.ini": 0 when none was accepted yet.
std::uint64_t RecordedVersionFileSerial();
// The serial with "version" / "serialFile", the SHA-256 of the file accepted with it.
AcceptedSerial RecordedAcceptedSerial();
void RecordVersionFileSerial(std::uint64_t serial, const std::string& fileSha256);

// "version" / "lastUpgradeVer" in "LastUpgrade.ini" as the offer sees it (see
// LastUpgradeHoldingBack, with "lastUpgradeTries"; a record without a count was handed over
// once).
std::wstring LastUpgradeForOffer();
// The version was handed to the installer: it becomes "lastUpgradeVer", and its count of
// hand-overs goes up by one (back to 1 for another version).
void RecordUpgradeHandedOver(const std::wstring& version);

// Decimal digits only, at most 18 of them (so the value fits 64 bits).
bool ParseSerial(const std::wstring& text, std::uint64_t& value);
