// Start-up settings against a fresh data directory per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>

#include "settings/data_dir.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "settings/launcher_settings.h"
#include "settings/local_time.h"
#include "temp_dir.h"

namespace {

// A command line without switches, which makes a start that is counted.
const wchar_t* const kPlainStart = L"C:\\Games\\Zemrath.exe";

class LauncherSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDataFolderForTesting(m_appData.Folder());
        ResetLauncherSettingsForTesting(kPlainStart);
    }
    void TearDown() override {
        // Forgets the values loaded by this test before the folder they came from is taken away.
        ResetLauncherSettingsForTesting(kPlainStart);
        SetAppDataFolderForTesting(L"");
    }

    void WriteSettings(const std::string& content) {
        // Called for its side effect: the data folder has to exist before a file can be written
        // into it.
        GetDataDir();
        CTempDir::WriteBytes(GetSettingsIniPath(), content);
    }

    // Loads, and checks that the login address is the base address + "?" + the query with
    // the given fields; curtime must be a time between the start and the end of the load.
    LauncherSettings LoadAndCheck(const std::wstring& referer, const std::wstring& frm,
                                  const std::wstring& installtime, int runcount, bool regtimes) {
        const std::int64_t before = CurrentUtcSeconds();
        LauncherSettings settings;
        LoadLauncherSettings(settings);
        const std::int64_t after = CurrentUtcSeconds();

        const std::wstring prefix = LoginPageBaseUrl() + L"?referer=" + referer + L"&frm=" + frm +
                                    L"&version=3000&installtime=" + installtime + L"&runcount=" +
                                    std::to_wstring(runcount) + L"&curtime=";
        const std::wstring& url = settings.m_strLoginUrl;
        EXPECT_EQ(url.substr(0, prefix.size()), prefix);
        const std::wstring curtime = url.substr(prefix.size(), 14);
        EXPECT_TRUE(curtime == FormatLocalTime(L"%Y%m%d%H%M%S", before) ||
                    curtime == FormatLocalTime(L"%Y%m%d%H%M%S", after))
            << "curtime " << std::string(curtime.begin(), curtime.end());
        const std::wstring suffix =
            std::wstring(L"&showlogintype=3") + (regtimes ? L"&regtimes=1" : L"");
        EXPECT_EQ(url.substr(prefix.size() + 14), suffix);
        EXPECT_EQ(GetLoginUrl(), url);
        return settings;
    }

    static bool IsToday(const std::wstring& date, std::int64_t before) {
        return date == FormatLocalTime(L"%Y%m%d", before) ||
               date == FormatLocalTime(L"%Y%m%d", CurrentUtcSeconds());
    }

    CTempDir m_appData;
};

TEST_F(LauncherSettingsTest, FirstStartOnACleanDataDirectory) {
    const std::int64_t before = CurrentUtcSeconds();
    LauncherSettings settings;
    LoadLauncherSettings(settings);

    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), 1);
    const std::wstring installTime = GetIniString(L"Install", L"InstallTime", L"", L"");
    ASSERT_EQ(installTime.size(), 19u);
    const std::wstring today = RemoveAll(installTime.substr(0, 10), L"-");
    EXPECT_TRUE(IsToday(today, before));

    ResetLauncherSettingsForTesting(kPlainStart);
    WriteIniString(L"Common", L"RunCount", L"0", L"");
    settings = LoadAndCheck(L"", L"", today, 1, true);
    EXPECT_EQ(GetIniString(L"Install", L"InstallTime", L"", L""), installTime);

    const std::wstring download = std::wstring(L"http://") + kDownloadHost;
    EXPECT_EQ(settings.m_strVersionCheckUrl, download + L"/quarne/zem/official/app.ini");
    EXPECT_EQ(settings.m_strVersionDownloadUrl, download + L"/quarne/zem/official/quarnezem.exe");
    EXPECT_EQ(settings.m_strRefer, L"");
    EXPECT_EQ(settings.m_strUid, L"");
    EXPECT_EQ(settings.m_nTopMost, 0);
    EXPECT_EQ(settings.m_nAutoRun, 0);
    EXPECT_EQ(GetRunCount(), 1);
}

// The stored 9 becomes 10 on this start, and the stored addresses replace the built-in ones.
TEST_F(LauncherSettingsTest, TenthStartAndStoredValues) {
    WriteSettings(
        "[Common]\r\nRunCount=9\r\nRefer=abc&x=1\r\nUID=u-42\r\nTopMost=2\r\nAutoRun=1\r\n"
        "VersionCheck=http://mirror/v.ini\r\nVersionDownLoad=http://mirror/i.exe\r\n"
        "[Install]\r\nInstallTime=2016-08-05 12:34:56\r\n");
    const LauncherSettings settings = LoadAndCheck(L"abc&x=1", L"u-42", L"20160805", 10, false);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), 10);
    // Refer goes into the address unescaped, so the "&x=1" inside it reads as a parameter of its
    // own.
    EXPECT_EQ(GetUrlParam(L"x", settings.m_strLoginUrl), L"1");
    EXPECT_EQ(settings.m_nTopMost, 2);
    EXPECT_EQ(settings.m_nAutoRun, 1);
    EXPECT_EQ(settings.m_strVersionCheckUrl, L"http://mirror/v.ini");
    EXPECT_EQ(settings.m_strVersionDownloadUrl, L"http://mirror/i.exe");
    EXPECT_EQ(GetUid(), L"u-42");
    EXPECT_EQ(GetRefer(), L"abc&x=1");
    // Later calls return the same count and do not count again.
    EXPECT_EQ(GetRunCount(), 10);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), 10);
}

// The field is the first ten characters of the stored text without hyphens, with no check that it
// is a date. "2016-8-5 1:02:03" is cut to "2016-8-5 1" and becomes "201685 1", while "garbage"
// passes through as it is.
TEST_F(LauncherSettingsTest, InstallTimeForms) {
    struct Case {
        const char* stored;
        const wchar_t* field;
    } cases[] = {
        {"2016-08-05 12:34:56", L"20160805"},
        {"2016-8-5", L"201685"},
        {"2016-8-5 1:02:03", L"201685 1"},
        {"garbage", L"garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ResetLauncherSettingsForTesting(kPlainStart);
        // A stored count of 1 makes this the second start, so 2 is expected and regtimes is
        // absent.
        WriteSettings(std::string("[Common]\nRunCount=1\n[Install]\nInstallTime=") + c.stored +
                      "\n");
        LoadAndCheck(L"", L"", c.field, 2, false);
    }
}

TEST_F(LauncherSettingsTest, UncountedRuns) {
    for (const wchar_t* line :
         {L"\"C:\\Games\\Zemrath.exe\" /setupsucc", L"C:\\Games\\Zemrath.exe /ShowDeskTop"}) {
        SCOPED_TRACE(std::string(line, line + wcslen(line)));
        ResetLauncherSettingsForTesting(line);
        WriteSettings("[Common]\r\nRunCount=4\r\n[Install]\r\nInstallTime=2016-08-05 12:34:56\r\n");
        const std::string before = CTempDir::ReadBytes(GetSettingsIniPath());
        LoadAndCheck(L"", L"", L"20160805", 0, false);
        EXPECT_EQ(GetRunCount(), 0);
        EXPECT_EQ(CTempDir::ReadBytes(GetSettingsIniPath()), before);
    }
}

// The new count is the stored one plus 1, held at 2147483647 to avoid overflow. A start is a first
// run when the new count is exactly 1, so a stored -1 gives 0 and is not one.
TEST_F(LauncherSettingsTest, StoredCountsAtTheEdgesAreCountedOnceAndSaturate) {
    struct Case {
        const char* stored;
        int counted;
        // Whether the login address must end in "&regtimes=1".
        bool firstRun;
    } cases[] = {
        {"-1", 0, false},
        {"0", 1, true},
        {"2147483646", 2147483647, false},
        {"2147483647", 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ResetLauncherSettingsForTesting(kPlainStart);
        WriteSettings(std::string("[Common]\r\nRunCount=") + c.stored +
                      "\r\n[Install]\r\nInstallTime=2016-08-05 12:34:56\r\n");
        LoadAndCheck(L"", L"", L"20160805", c.counted, c.firstRun);
        EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), c.counted);
        // A second load in the same process (another application object) counts nothing.
        LoadAndCheck(L"", L"", L"20160805", c.counted, c.firstRun);
        EXPECT_EQ(GetRunCount(), c.counted);
        EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), c.counted);
    }
}

TEST_F(LauncherSettingsTest, OtherSwitchesCount) {
    // The test is case-sensitive, and other switches are ordinary starts.
    for (const wchar_t* line :
         {L"Zemrath.exe /autorun", L"Zemrath.exe /uninstallsucc", L"Zemrath.exe /SETUPSUCC"}) {
        ResetLauncherSettingsForTesting(line);
        WriteSettings("[Common]\r\nRunCount=4\r\n");
        EXPECT_EQ(GetRunCount(), 5);
        EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), 5);
    }
}

}  // namespace
