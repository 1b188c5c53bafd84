// Whether a version file's offer applies to this client (version 3000).
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "settings/launcher_settings.h"
#include "update/version_compare.h"
#include "update/version_file.h"

namespace {

struct OfferCase {
    const wchar_t* current;
    const wchar_t* range;
    const wchar_t* last;
    UpgradeVerdict verdict;
};

TEST(VersionFileTest, OfferDependsOnDottedVersionRangeAndWhatWasRecorded) {
    using V = UpgradeVerdict;
    const OfferCase cases[] = {
        {L"3.0.0.1", L"", L"", V::Offer},       // newer, every client
        {L"3.0.0.0", L"", L"", V::NotNewer},    // the client's own
        {L"3.0", L"", L"", V::NotNewer},        // the same, shorter
        {L"2.9.9.9", L"", L"", V::Rollback},    // older
        {L"2.9.9.9.9", L"", L"", V::Rollback},  // its digits (29999) are above 3000: not its order
        {L"3.0.1", L"", L"", V::Offer},         // newer by its components
        {L"3.1", L"", L"", V::Offer},
        {L"10.0", L"", L"", V::Offer},  // 10 is above 3, not "1" then "0"
        {L"4.0.0.0", L"", L"", V::Offer},
        {L"3.0.0.1", L"", L"3.0.0.1", V::NotNewer},  // already handed to the upgrader
        {L"3.0.0.2", L"", L"3.0.0.1", V::Offer},     // a later one than recorded
        {L"3.0.0.1", L"", L"3.0.0.5", V::Rollback},  // recorded later than offered
        {L"3.0.0.10", L"", L"3.0.0.9", V::Offer},
        {L"3.0.0.2", L"", L"2.9.9.9.9", V::Offer},  // a rollback recorded earlier does not block
        {L"3.0.0.1", L"", L"garbage", V::Offer},    // an unreadable record counts as none
        {L"", L"", L"", V::NoVersion},              // no "currentversion"
        {L"abc", L"", L"", V::NoVersion},
        {L"3001%s%n%d", L"", L"", V::NoVersion},  // never reaches the notice
        {L" 3.0.0.1", L"", L"", V::NoVersion},    // nothing but digits and dots
        {L"3..0.1", L"", L"", V::NoVersion},
        {L"3.0.0.1.", L"", L"", V::NoVersion},
        {L"-3.0.0.1", L"", L"", V::NoVersion},
        {L"9999999999.0", L"", L"", V::NoVersion},  // a component that does not fit
        {L"3.0.0.1", L"2990-2999", L"", V::NotInRange},
        {L"3.0.0.1", L"2990-3005", L"", V::Offer},
        {L"3.0.0.1", L"3000", L"", V::Offer},
        {L"3.0.0.1", L"1000,3000", L"", V::Offer},
        {L"3.0.0.1", L"1000,2000", L"", V::NotInRange},
        {L"3.0.0.1", L"3000-", L"", V::NotInRange},  // one piece: not a range
        {L"3.0.0.1", L"-3000", L"", V::Offer},       // from 0 to 3000
        {L"3.0.0.1", L"2000-2500-3500", L"", V::NotInRange},
        {L"3.0.0.1", L"3005-2990", L"", V::NotInRange},  // low bound first
        {L"3.0.0.1", L",,3000", L"", V::Offer},          // empty pieces are skipped over
        {L"3.0.0.1", L"x-y", L"", V::NotInRange},
        {L"3.0.0.1", L"3000-3000", L"", V::Offer},
    };
    for (const OfferCase& c : cases) {
        const UpgradeVerdict verdict = DecideUpgrade(c.current, c.range, c.last);
        EXPECT_EQ(static_cast<int>(c.verdict), static_cast<int>(verdict))
            << "current '" << std::string(c.current, c.current + wcslen(c.current)) << "' range '"
            << std::string(c.range, c.range + wcslen(c.range)) << "' last '"
            << std::string(c.last, c.last + wcslen(c.last)) << "'";
        EXPECT_EQ(c.verdict == V::Offer, ShouldOfferUpgrade(c.current, c.range, c.last));
    }
}

TEST(VersionFileTest, DottedClientVersionIsTheClientVersionNumber) {
    EXPECT_EQ(kClientVersion, VersionNumber(kClientDottedVersion));
}

TEST(VersionFileTest, VersionNumberIsTheDigitsWithoutDots) {
    EXPECT_EQ(3001, VersionNumber(L"3.0.0.1"));
    EXPECT_EQ(3001, VersionNumber(L"3..0.0.1"));
    EXPECT_EQ(0, VersionNumber(L""));
    EXPECT_EQ(0, VersionNumber(L".x"));
}

// An upgrade that did not take (the next start still runs a version below the one handed
// to the installer) is offered again, but one version at most three times in all.
TEST(VersionFileTest, AnUpgradeThatDidNotTakeIsOfferedAgainAFewTimes) {
    struct Case {
        const wchar_t* running;
        const wchar_t* recorded;
        int tries;
        const wchar_t* holding;
    };
    const Case cases[] = {
        {L"3.0.0.0", L"3.0.0.1", 1, L""},  // did not take: offered again
        {L"3.0.0.0", L"3.0.0.1", 2, L""},
        {L"3.0.0.0", L"3.0.0.1", 3, L"3.0.0.1"},  // the third hand-over was the last
        {L"3.0.0.0", L"3.0.0.1", 7, L"3.0.0.1"},
        {L"3.0.0.1", L"3.0.0.1", 1, L"3.0.0.1"},  // it took
        {L"3.0.0.2", L"3.0.0.1", 1, L"3.0.0.1"},  // the player is past it
        {L"3.0.0.0", L"", 1, L""},                // nothing recorded
        {L"3.0.0.0", L"garbage", 1,
         L"garbage"},  // unreadable: as before, never believed as a version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.recorded, c.recorded + wcslen(c.recorded))
                                        << " x" << c.tries);
        EXPECT_EQ(std::wstring(c.holding), LastUpgradeHoldingBack(c.running, c.recorded, c.tries));
    }
    // Handed back to the decision, the first case offers 3.0.0.1 again.
    EXPECT_EQ(UpgradeVerdict::Offer,
              DecideUpgrade(L"3.0.0.1", L"", LastUpgradeHoldingBack(L"3.0.0.0", L"3.0.0.1", 1)));
}

}  // namespace
