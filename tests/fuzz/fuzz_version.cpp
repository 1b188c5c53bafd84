// The version file's texts: dotted versions and the list of client versions an upgrade is
// for. Input: current \x01 range \x01 last.
#include "fuzz_input.h"
#include "net/version_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const auto parts = SplitInput(data, size, 3);
    const std::wstring current = Wide(parts[0]), range = Wide(parts[1]), last = Wide(parts[2]);
    VersionNumber(current);
    VersionNumber(last);
    IsInUpgradeRange(range);
    const bool offer = ShouldOfferUpgrade(current, range, last);
    // Never an upgrade to a version that is not above the one last handed over.
    if (offer) FUZZ_CHECK(VersionNumber(current) > VersionNumber(last));
    return 0;
}
