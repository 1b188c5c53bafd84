// Whether a version file's offer applies to this client (version 3000).
#include <gtest/gtest.h>

#include "net/version_file.h"

namespace {

struct OfferCase {
    const wchar_t* current;
    const wchar_t* range;
    const wchar_t* last;
    bool offered;
};

TEST(VersionFileTest, OfferDependsOnVersionRangeAndWhatWasRecorded) {
    const OfferCase cases[] = {
        {L"3.0.0.1", L"", L"", true},          // newer, every client
        {L"3.0.0.0", L"", L"", false},         // the client's own
        {L"2.9.9.9", L"", L"", false},         // older
        {L"3.0.1", L"", L"", false},           // 301: the digits, not the dotted order, count
        {L"3.1", L"", L"", false},             // 31
        {L"4.0.0.0", L"", L"", true},          // 4000
        {L"3.0.0.1", L"", L"3.0.0.1", false},  // already handed to the upgrader
        {L"3.0.0.2", L"", L"3.0.0.1", true},   // a later one than recorded
        {L"3.0.0.1", L"", L"3.0.0.5", false},  // recorded later than offered
        {L"", L"", L"", false},                // no "currentversion"
        {L"abc", L"", L"", false},             // no number at all
        {L"99999999999", L"", L"", false},     // does not fit: read as 0
        {L"-3001", L"", L"", false},
        {L" 3001junk", L"", L"", true},        // the leading number counts
        {L"3.0.0.1", L"2990-2999", L"", false},
        {L"3.0.0.1", L"2990-3005", L"", true},
        {L"3.0.0.1", L"3000", L"", true},
        {L"3.0.0.1", L"1000,3000", L"", true},
        {L"3.0.0.1", L"1000,2000", L"", false},
        {L"3.0.0.1", L"3000-", L"", false},    // one piece: not a range
        {L"3.0.0.1", L"-3000", L"", true},     // from 0 to 3000
        {L"3.0.0.1", L"2000-2500-3500", L"", false},
        {L"3.0.0.1", L"3005-2990", L"", false},  // low bound first
        {L"3.0.0.1", L",,3000", L"", true},      // empty pieces are skipped over
        {L"3.0.0.1", L"x-y", L"", false},
        {L"3.0.0.1", L"3000-3000", L"", true},
    };
    for (const OfferCase& c : cases) {
        EXPECT_EQ(c.offered, ShouldOfferUpgrade(c.current, c.range, c.last))
            << "current '" << std::string(c.current, c.current + wcslen(c.current)) << "' range '"
            << std::string(c.range, c.range + wcslen(c.range)) << "' last '"
            << std::string(c.last, c.last + wcslen(c.last)) << "'";
    }
}

TEST(VersionFileTest, VersionNumberIsTheDigitsWithoutDots) {
    EXPECT_EQ(3001, VersionNumber(L"3.0.0.1"));
    EXPECT_EQ(3001, VersionNumber(L"3..0.0.1"));
    EXPECT_EQ(0, VersionNumber(L""));
    EXPECT_EQ(0, VersionNumber(L".x"));
}

}  // namespace
