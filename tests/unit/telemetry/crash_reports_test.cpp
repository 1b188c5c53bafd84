// The crash folder as the next start finds it: the newest records are kept (each with its
// minidump), older ones and what an earlier send left claimed are dropped; and the record's
// name and text as the handler builds them without allocating.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "telemetry/crash_record.h"
#include "telemetry/crash_reports.h"

namespace {

namespace fs = std::filesystem;

class CrashFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("zem-crash-folder-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    void Make(const std::string& name) { std::ofstream(m_dir / name) << "x"; }
    std::set<std::string> Left() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    fs::path m_dir;
};

TEST_F(CrashFolderTest, TheNewestFiveAreKeptWithTheirDumpsAndNothingClaimedStays) {
    for (int i = 1; i <= 7; ++i) Make("crash-00000000000" + std::to_string(i) + "-9.txt");
    Make("crash-000000000001-9.dmp");  // goes with the oldest record
    Make("crash-000000000007-9.dmp");
    Make("crash-000000000009-9.dmp");          // its record is gone
    Make("crash-000000000008-9.txt.sending");  // an earlier start's send that never ended
    Make("crash-000000000008-9.dmp.sending");
    Make("notes.txt");  // not ours
    const std::vector<std::wstring> kept = PruneCrashRecords((m_dir / "").wstring());
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front(), L"crash-000000000003-9.txt");
    EXPECT_EQ(kept.back(), L"crash-000000000007-9.txt");
    EXPECT_EQ(Left(), (std::set<std::string>{"crash-000000000003-9.txt", "crash-000000000004-9.txt",
                                             "crash-000000000005-9.txt", "crash-000000000006-9.txt",
                                             "crash-000000000007-9.txt", "crash-000000000007-9.dmp",
                                             "notes.txt"}));
}

TEST_F(CrashFolderTest, AMissingFolderHasNoRecords) {
    EXPECT_TRUE(PruneCrashRecords((m_dir / "absent" / "").wstring()).empty());
}

TEST(CrashRecordText, NamesSortByTimeAndTextIsCutAtTheBuffer) {
    char a[64], b[64];
    CCrashText early(a, sizeof a), late(b, sizeof b);
    AddCrashRecordName(early, 999999999, 123456);
    AddCrashRecordName(late, 1767340000, 7);
    EXPECT_STREQ(a, "crash-000999999999-123456");
    EXPECT_STREQ(b, "crash-001767340000-7");
    EXPECT_LT(std::string(a), std::string(b));

    char small[8];
    CCrashText cut(small, sizeof small);
    cut.Add("frame=").AddHex(0xabcdef);
    EXPECT_STREQ(small, "frame=0");
    EXPECT_EQ(cut.Length(), 7u);
    char hex[32];
    CCrashText digits(hex, sizeof hex);
    digits.AddHex(0x1f, 4).Add(" ").AddDecimal(0).Add(" ").AddDecimal(18446744073709551615ull);
    EXPECT_STREQ(hex, "0x001f 0 18446744073709551615");
}

}  // namespace
