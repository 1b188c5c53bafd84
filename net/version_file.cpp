#include "net/version_file.h"

#include <vector>

#include "settings/helpers.h"
#include "settings/launcher_settings.h"

// Joining loses the component borders: 3.0.1 and 30.1 both give 301, so the result cannot order
// versions.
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
        // With a client number of 3001, "2900-3100" matches and "3100-2900" does not.
        if (ParseInt(bounds[0]) <= kClientVersion && ParseInt(bounds[1]) >= kClientVersion)
            return true;
    }
    return false;
}

bool ShouldOfferUpgrade(const std::wstring& current, const std::wstring& range,
                        const std::wstring& last) {
    const int offered = VersionNumber(current);
    if (offered == 0) return false;
    return offered > kClientVersion && VersionNumber(last) < offered && IsInUpgradeRange(range);
}
