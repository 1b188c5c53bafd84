// What the remote version file says about this client: whether the version it names is
// newer, applies to this client's version, and was not handed to the upgrader before.
#pragma once

#include <string>

// A dotted version as one number: its digits with every "." removed (3.0.0.1 is 3001);
// 0 when the text has no leading number or the number does not fit 32 bits.
int VersionNumber(const std::wstring& dotted);
// True when the client version lies in the list: empty for every client, otherwise items
// separated by "," that are each one version or "low-high" (bounds included).
bool IsInUpgradeRange(const std::wstring& text);

enum class UpgradeVerdict {
    Offer,       // newer than the running and the recorded version, and in range
    NoVersion,   // "currentversion" is not a dotted version
    NotNewer,    // the running version, or the one already handed to the upgrader
    Rollback,    // below the running version or below the recorded one
    NotInRange,  // newer, but "upgraderange" leaves this client out
};
// Versions are compared by their dotted components (2.9.9.9.9 is below 3.0.0.0), never by
// their joined digits. current is the version file's "currentversion", last the version
// last handed to the upgrader (empty or unreadable: none).
UpgradeVerdict DecideUpgrade(const std::wstring& current, const std::wstring& range,
                             const std::wstring& last);
// DecideUpgrade gives Offer.
bool ShouldOfferUpgrade(const std::wstring& current, const std::wstring& range,
                        const std::wstring& last);

// How many times one version is handed to the installer before it is no longer offered.
inline constexpr int kMaxUpgradeTries = 3;
// The recorded version as the offer is to see it. A running version below the one last
// handed to the installer means that upgrade did not take (the installer failed after the
// launcher quit): the record then holds nothing back ("" is returned) until the version was
// handed over kMaxUpgradeTries times. tries: how often it was handed over.
std::wstring LastUpgradeHoldingBack(const std::wstring& running, const std::wstring& recorded,
                                    int tries);
