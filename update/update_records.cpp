/*
 * Keeps what the update must remember between runs as ini values. Refusals and the stale channel
 * go to the error section, while the accepted serial, its digest and the last version handed over
 * go to the file GetLastUpgradeIniPath names. Numbers are stored as text and read back through
 * ParseSerial, and one that does not parse becomes a default instead of an error.
 */
#include "update/update_records.h"

#include "update/signed_version_file.h"
#include "update/version_compare.h"
#include "update/version_file.h"

#include "settings/data_dir.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"

namespace {
constexpr const wchar_t* kErrorSection = L"Error";
// The largest number of 18 digits, 999999999999999999, is far below the 64-bit limit, so
// ParseSerial needs no overflow check.
constexpr std::size_t kMaxSerialDigits = 18;
}  // namespace

const wchar_t* UpdateRefusalName(UpdateRefusal refusal) {
    switch (refusal) {
        case UpdateRefusal::None:
            return L"";
        case UpdateRefusal::VersionFileTooLarge:
            return L"version-file-too-large";
        case UpdateRefusal::VersionFileSignature:
            return L"version-file-signature";
        case UpdateRefusal::VersionFileKeys:
            return L"version-file-keys";
        case UpdateRefusal::SerialRollback:
            return L"serial-rollback";
        case UpdateRefusal::SerialReused:
            return L"serial-reused";
        case UpdateRefusal::ClockBeforeBuild:
            return L"clock-before-build";
        case UpdateRefusal::Expired:
            return L"expired";
        case UpdateRefusal::ExpiryTooFar:
            return L"expiry-too-far";
        case UpdateRefusal::VersionRollback:
            return L"version-rollback";
        case UpdateRefusal::InstallerTooLarge:
            return L"installer-too-large";
        case UpdateRefusal::InstallerDigest:
            return L"installer-digest";
        case UpdateRefusal::InstallerSignature:
            return L"installer-signature";
    }
    return L"";
}

void RecordUpdateRefusal(UpdateRefusal refusal) {
    if (refusal == UpdateRefusal::None) return;
    // A single key holds the word, so a later refusal replaces an earlier one. None returns above,
    // which means a success does not clear it.
    WriteIniString(kErrorSection, L"UpdateRejected", UpdateRefusalName(refusal), L"");
}

void RecordStaleChannel(const std::wstring& expires) {
    // Cleared only when it was set: an accepted file does not rewrite the settings each run.
    if (expires.empty() && GetIniString(kErrorSection, L"UpdateChannelStale", L"", L"").empty())
        return;
    WriteIniString(kErrorSection, L"UpdateChannelStale", expires, L"");
}

// Signs and spaces are refused, and leading zeros count towards the 18 digits. "120" builds up as
// 1, 12, 120. Use value only after true: "12x" fails but leaves 12 in it.
bool ParseSerial(const std::wstring& text, std::uint64_t& value) {
    if (text.empty() || text.size() > kMaxSerialDigits) return false;
    value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return true;
}

std::uint64_t RecordedVersionFileSerial() {
    std::uint64_t serial = 0;
    return ParseSerial(GetIniString(L"version", L"serial", L"", GetLastUpgradeIniPath()), serial)
               ? serial
               : 0;
}

AcceptedSerial RecordedAcceptedSerial() {
    AcceptedSerial accepted;
    accepted.serial = RecordedVersionFileSerial();
    std::string digest;
    ToNarrow(GetIniString(L"version", L"serialFile", L"", GetLastUpgradeIniPath()).c_str(), digest);
    accepted.fileSha256 = digest;
    return accepted;
}

void RecordVersionFileSerial(std::uint64_t serial, const std::string& fileSha256) {
    const AcceptedSerial recorded = RecordedAcceptedSerial();
    if (serial == recorded.serial && fileSha256 == recorded.fileSha256) return;
    std::wstring digest;
    ToWide(fileSha256.c_str(), digest);
    // The digest goes first. If only this write happens, the old serial stays and the same file
    // still passes as a higher one; a new serial beside the old digest would get that file refused
    // as reused.
    WriteIniString(L"version", L"serialFile", digest, GetLastUpgradeIniPath());
    WriteIniString(L"version", L"serial", std::to_wstring(serial), GetLastUpgradeIniPath());
}

namespace {

int RecordedUpgradeTries() {
    std::uint64_t tries = 0;
    const std::wstring text =
        GetIniString(L"version", L"lastUpgradeTries", L"", GetLastUpgradeIniPath());
    // A missing or malformed count means one hand-over. The cap below is applied in 64 bits,
    // before the cast, so a long number cannot wrap in an int.
    if (!ParseSerial(text, tries)) return 1;
    return tries > static_cast<std::uint64_t>(kMaxUpgradeTries) ? kMaxUpgradeTries
                                                                : static_cast<int>(tries);
}

}  // namespace

std::wstring LastUpgradeForOffer() {
    const std::wstring recorded =
        GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
    return LastUpgradeHoldingBack(kClientDottedVersion, recorded, RecordedUpgradeTries());
}

void RecordUpgradeHandedOver(const std::wstring& version) {
    const std::wstring recorded =
        GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
    // Read before the writes below replace both values. The same version goes from 1 to 2, another
    // starts at 1, and since the count read is capped, the stored one never exceeds
    // kMaxUpgradeTries + 1.
    const int tries = recorded == version ? RecordedUpgradeTries() + 1 : 1;
    WriteIniString(L"version", L"lastUpgradeTries", std::to_wstring(tries),
                   GetLastUpgradeIniPath());
    WriteIniString(L"version", L"lastUpgradeVer", version, GetLastUpgradeIniPath());
}
