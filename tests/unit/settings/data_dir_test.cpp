/*
 * Checks where the program keeps its data and upgrade files, when those folders appear on disk,
 * and that an empty file argument to the INI functions means the settings file in the data folder.
 * The fixture redirects the application data folder to a temporary directory of its own for each
 * test, so the expected paths can be built from that directory. GetTempDir is tested without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "temp_dir.h"

namespace {

const std::wstring kSep(1, kPathSeparator);

class DataDir : public ::testing::Test {
protected:
    // Must come before the first GetDataDir call, which caches its result. The override also has
    // to drop a path cached by an earlier test, since each test expects paths under its own
    // directory.
    void SetUp() override { SetAppDataFolderForTesting(m_appData.Folder()); }
    // Runs while m_appData still exists, so later tests do not inherit a path into this test's
    // directory.
    void TearDown() override { SetAppDataFolderForTesting(L""); }
    CTempDir m_appData;
};

TEST_F(DataDir, LayoutUnderTheApplicationDataFolder) {
    const std::wstring data = GetDataDir();
    EXPECT_EQ(data, m_appData.Folder() + L"quarne" + kSep + L"zem" + kSep);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(GetSettingsIniPath(), data + L"Daskel.ini");

    // Asking for the data folder does not create the upgrade folder; GetUpgradeDir does that.
    EXPECT_FALSE(std::filesystem::exists(data + L"Upgrade"));
    const std::wstring upgrade = GetUpgradeDir();
    // data already ends in a separator, so the expected text has two in a row before "Upgrade".
    // The comparison is by exact text and includes both.
    EXPECT_EQ(upgrade, data + kSep + L"Upgrade" + kSep);
    EXPECT_TRUE(std::filesystem::is_directory(data + L"Upgrade"));
    EXPECT_EQ(GetLastUpgradeIniPath(), upgrade + L"LastUpgrade.ini");
    EXPECT_EQ(GetUpgraderPath(), upgrade + L"quarneDaskelUpgrade.exe");
}

TEST_F(DataDir, CachedAfterTheFirstCall) {
    const std::wstring first = GetDataDir();
    std::filesystem::remove_all(m_appData.Path() / "quarne");
    EXPECT_EQ(GetDataDir(), first);
    EXPECT_FALSE(std::filesystem::exists(first));  // not touched again
    // The upgrade folder re-creates everything along its path.
    GetUpgradeDir();
    EXPECT_TRUE(std::filesystem::is_directory(first + L"Upgrade"));
}

TEST_F(DataDir, EnsureDirectory) {
    EXPECT_FALSE(EnsureDirectory(L""));
    const std::wstring deep = m_appData.Folder() + L"a" + kSep + L"b" + kSep + L"c";
    EXPECT_TRUE(EnsureDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A trailing separator is accepted, and a folder that already exists counts as success.
    EXPECT_TRUE(EnsureDirectory(deep + kSep));

    // A file where a middle folder should be: false there, nothing deeper.
    CTempDir::WriteBytes(m_appData.File(L"blocker"), "x");
    const std::wstring blocked = m_appData.Folder() + L"blocker" + kSep + L"x" + kSep + L"y";
    EXPECT_FALSE(EnsureDirectory(blocked));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_appData.File(L"blocker")));
}

TEST_F(DataDir, EmptyFileArgumentMeansTheSettingsFile) {
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"d", L""), L"d");
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 3, L""), 3);
    // Reading must not create the file, even when the defaults are used; the write below does.
    EXPECT_FALSE(std::filesystem::exists(GetSettingsIniPath()));
    WriteIniString(L"Common", L"Refer", L"x", L"");
    EXPECT_TRUE(std::filesystem::is_regular_file(GetSettingsIniPath()));
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"", GetSettingsIniPath()), L"x");
}

TEST(TempDir, EndsInSeparatorAndExists) {
    const std::wstring temp = GetTempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), kPathSeparator);
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_EQ(GetTempDir(), temp);
}

}  // namespace
