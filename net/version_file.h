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
// True when current (the version file's "currentversion") is above the client version and
// above last (the version last handed to the upgrader), and range admits the client.
bool ShouldOfferUpgrade(const std::wstring& current, const std::wstring& range,
                        const std::wstring& last);
