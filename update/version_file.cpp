#include "update/version_file.h"

#include <cstdint>
#include <vector>

#include "settings/helpers.h"
#include "settings/launcher_settings.h"
#include "update/version_compare.h"

int VersionNumber(const std::wstring& dotted) { return ParseInt(RemoveAll(dotted, L".")); }

bool IsInUpgradeRange(const std::wstring& text) {
    if (text.empty()) return true;
    for (const std::wstring& piece : SplitString(L',', text)) {
        if (piece.find(L'-') == std::wstring::npos) {
            if (ParseInt(piece) == kClientVersion) return true;
            continue;
        }
        // "3000-" and "1-2-3" are not ranges; "-3000" is one from 0.
        const std::vector<std::wstring> bounds = SplitString(L'-', piece);
        if (bounds.size() != 2) continue;
        if (ParseInt(bounds[0]) <= kClientVersion && ParseInt(bounds[1]) >= kClientVersion)
            return true;
    }
    return false;
}

UpgradeVerdict DecideUpgrade(const std::wstring& current, const std::wstring& range,
                             const std::wstring& last) {
    std::vector<std::uint32_t> offered, running, recorded;
    if (!ParseDottedVersion(current, offered)) return UpgradeVerdict::NoVersion;
    ParseDottedVersion(kClientDottedVersion, running);
    const int toRunning = CompareVersionParts(offered, running);
    if (toRunning < 0) return UpgradeVerdict::Rollback;
    if (toRunning == 0) return UpgradeVerdict::NotNewer;
    if (ParseDottedVersion(last, recorded)) {
        const int toRecorded = CompareVersionParts(offered, recorded);
        if (toRecorded < 0) return UpgradeVerdict::Rollback;
        if (toRecorded == 0) return UpgradeVerdict::NotNewer;
    }
    return IsInUpgradeRange(range) ? UpgradeVerdict::Offer : UpgradeVerdict::NotInRange;
}

bool ShouldOfferUpgrade(const std::wstring& current, const std::wstring& range,
                        const std::wstring& last) {
    return DecideUpgrade(current, range, last) == UpgradeVerdict::Offer;
}

std::wstring LastUpgradeHoldingBack(const std::wstring& running, const std::wstring& recorded,
                                    int tries) {
    std::vector<std::uint32_t> now, last;
    if (!ParseDottedVersion(running, now) || !ParseDottedVersion(recorded, last)) return recorded;
    const bool didNotTake = CompareVersionParts(now, last) < 0;
    return didNotTake && tries < kMaxUpgradeTries ? std::wstring() : recorded;
}
