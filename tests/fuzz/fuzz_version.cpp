// The version file's texts: dotted versions and the list of client versions an upgrade is
// for. Input: current \x01 range \x01 last.
#include "fuzz_input.h"
#include "net/version_compare.h"
#include "net/version_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const auto parts = SplitInput(data, size, 3);
    const std::wstring current = Utf8ToWide(parts[0]), range = Utf8ToWide(parts[1]), last = Utf8ToWide(parts[2]);
    VersionNumber(current);
    VersionNumber(last);
    IsInUpgradeRange(range);
    const bool offer = ShouldOfferUpgrade(current, range, last);
    // Never an upgrade to a version that is not above the running one and the one last handed
    // over, compared part by part.
    if (offer) {
        std::vector<std::uint32_t> offered, running, recorded;
        FUZZ_CHECK(ParseDottedVersion(current, offered));
        FUZZ_CHECK(ParseDottedVersion(kClientDottedVersion, running));
        FUZZ_CHECK(CompareVersionParts(offered, running) > 0);
        if (ParseDottedVersion(last, recorded)) FUZZ_CHECK(CompareVersionParts(offered, recorded) > 0);
    }
    return 0;
}
