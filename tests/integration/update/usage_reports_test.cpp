// The usage reports as the statistics endpoint sees them, the response files they must not
// leave in the temporary folder, the identity they carry and how the callback runs end.
#include <gtest/gtest.h>

#include <cctype>

#include "demo_server.h"
#include "net/task_pool.h"
#include "settings/data_dir.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "settings/launcher_settings.h"
#include "settings/local_time.h"
#include "telemetry/active_count.h"
#include "telemetry/machine_id.h"
#include "telemetry/netbar_detect.h"
#include "telemetry/usage_stats.h"
#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/update/update_test_module.h"
#include "update/task_finished.h"
#include "update/task_kind.h"

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    ToNarrow(text.c_str(), out);
    return out;
}

class UsageReportsTest : public CUpdateTestModule {
protected:
    void SetUp() override {
        std::string why;
        if (!DemoServerReady(why)) GTEST_SKIP() << why;
        CUpdateTestModule::SetUp();
        SetStatsHostForTesting(DemoHost());
        SetStatsCommandLineForTesting(L"");
        WriteIniString(L"Common", L"Refer", L"wd-ref", L"");
        WriteIniString(L"Common", L"UID", L"uid42", L"");
        WriteIniString(L"Install", L"GUID", L"", L"");
        WriteIniString(L"Install", L"InstallType", L"", L"");
        LoadLauncherSettings(global.SettingsForTesting());
        for (const wchar_t* name : {L"InstallStat.tmp", L"UninstallStat.tmp", L"ActiveStat.tmp"})
            std::remove(Narrow(GetTempDir() + name).c_str());
        seen = DemoStatsRequests().size();
    }
    void TearDown() override {
        SetStatsHostForTesting(L"");
        SetStatsCommandLineForTesting(L"");
        CUpdateTestModule::TearDown();
    }
    // The statistics requests since the test started, waiting until there are count of them.
    std::vector<std::string> NewRequests(size_t count) {
        PumpUntil([&] { return DemoStatsRequests().size() >= seen + count; }, 15000);
        std::vector<std::string> all = DemoStatsRequests();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(seen, all.size())),
                                        all.end());
    }
    // Sends a report of a callback run and waits for the quit that ends such a run.
    void SendAndQuit(bool (CUsageStats::*send)()) {
        const HWND login = LoginWindow();
        ASSERT_TRUE((global.Stats().*send)());
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 15000));
    }
    // The query every report carries up to e6, from the stored identity.
    std::string Identity() {
        return "/ps.gif?id=2&gid=1069&e1=wd&e2=wd-ref&e3=uid42&e4=" +
               Narrow(GetIniString(L"Install", L"GUID", L"", L"")) +
               "&e5=" + Narrow(GetMachineId()) + "&e6=" + (DetectNetbar() >= 0 ? "1" : "2");
    }
    // The install time as the query carries it: its blank cannot stand in a request line.
    std::string InstallTime() {
        return Escaped(Narrow(GetIniString(L"Install", L"InstallTime", L"", L"")));
    }
    static std::string Escaped(std::string text) {
        for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at))
            text.replace(at, 1, "%20");
        return text;
    }
    std::string Line(const std::string& target) { return "GET " + target + " HTTP/1.1"; }

    size_t seen = 0;
};

TEST_F(UsageReportsTest, InstallReportCarriesTheNewIdentityAndQuitsWhenDone) {
    SendAndQuit(&CUsageStats::SendInstallReport);
    const std::wstring guid = GetIniString(L"Install", L"GUID", L"", L"");
    ASSERT_EQ(32u, guid.size());
    for (wchar_t c : guid) EXPECT_TRUE(std::isxdigit(c) && !std::islower(c)) << Narrow(guid);
    ASSERT_EQ(19u, GetIniString(L"Install", L"InstallTime", L"", L"").size());
    const auto requests = NewRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(Line(Identity() + "&e8=3000&e9=" + InstallTime() + "&at=2"), requests[0]);
    // The answer is of no use once the report is sent: nothing is left in the temporary folder.
    EXPECT_FALSE(FileExists(GetTempDir() + L"InstallStat.tmp"));
}

TEST_F(UsageReportsTest, InstallTypeOneIsReportedAsThree) {
    const std::pair<const wchar_t*, const char*> cases[] = {{L"1", "3"}, {L"2", "2"}, {L"x", "2"}};
    for (const auto& [type, at] : cases) {
        SCOPED_TRACE(at);
        if (!IsWindow(LoginWindow())) {
            ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
        }
        WriteIniString(L"Install", L"InstallType", type, L"");
        // The identity is read once per process: a report object of its own for each case.
        CUsageStats stats(global);
        const HWND login = LoginWindow();
        seen = DemoStatsRequests().size();
        ASSERT_TRUE(stats.SendInstallReport());
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 15000));
        const auto requests = NewRequests(1);
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(Line(Identity() + "&e8=3000&e9=" + InstallTime() + "&at=" + at), requests[0]);
    }
}

TEST_F(UsageReportsTest, UninstallReportTellsWhetherItIsTheInstallDay) {
    const std::string today = Narrow(FormatLocalTime(L"%Y-%m-%d 08:00:00", CurrentUtcSeconds()));
    const std::pair<std::string, const char*> cases[] = {
        {today, "1"},
        {"2001-01-01 08:00:00", "2"},
        {Narrow(RemoveAll(std::wstring(today.begin(), today.end()), L"-")), "2"}};
    for (const auto& [installed, e7] : cases) {
        SCOPED_TRACE(installed);
        if (!IsWindow(LoginWindow())) {
            ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
        }
        WriteIniString(L"Install", L"InstallTime", std::wstring(installed.begin(), installed.end()),
                       L"");
        CUsageStats stats(global);
        const HWND login = LoginWindow();
        seen = DemoStatsRequests().size();
        ASSERT_TRUE(stats.SendUninstallReport());
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 15000));
        const auto requests = NewRequests(1);
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(Line(Identity() + "&e7=" + e7 + "&e8=3000&e9=" + Escaped(installed) + "&at=6"),
                  requests[0]);
        EXPECT_FALSE(FileExists(GetTempDir() + L"UninstallStat.tmp"));
    }
}

TEST_F(UsageReportsTest, ActivationIsReportedOncePerRunAndTellsAnAutoStart) {
    const std::pair<const wchar_t*, const char*> cases[] = {{L"zemrath.exe", "5"},
                                                            {L"C:\\x/autorun\\zemrath.exe", "4"}};
    for (const auto& [commandLine, at] : cases) {
        SCOPED_TRACE(at);
        SetStatsCommandLineForTesting(commandLine);
        CUsageStats stats(global);
        seen = DemoStatsRequests().size();
        for (int load = 0; load < 3; ++load) stats.SendActiveReport();
        auto requests = NewRequests(1);
        TestPump(300);
        requests = NewRequests(1);
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(Line(Identity() + "&e8=3000&e9=" + InstallTime() + "&at=" + at), requests[0]);
    }
    // An activation report does not end the run.
    EXPECT_TRUE(IsWindow(LoginWindow()));
}

TEST_F(UsageReportsTest, StoredGuidAndInstallTimeAreSentAsTheyAreAndNeverReplaced) {
    // Neither value has the form the launcher makes itself (32 digits, 19 characters), so code
    // that replaced values of an unexpected form would fail here.
    WriteIniString(L"Install", L"GUID", L"abcd-ef01", L"");
    WriteIniString(L"Install", L"InstallTime", L"20010101", L"");
    SendAndQuit(&CUsageStats::SendInstallReport);
    EXPECT_EQ(L"abcd-ef01", GetIniString(L"Install", L"GUID", L"", L""));
    EXPECT_EQ(L"20010101", GetIniString(L"Install", L"InstallTime", L"", L""));
    const auto requests = NewRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].find("&e4=abcd-ef01&"));
    EXPECT_NE(std::string::npos, requests[0].find("&e9=20010101&"));
}

TEST_F(UsageReportsTest, SettingsValuesGoInUnchangedSaveWhatWouldBreakTheRequest) {
    WriteIniString(L"Common", L"Refer", L"a&b=c d#e%41+f", L"");
    WriteIniString(L"Common", L"UID", L"x\"y", L"");
    LoadLauncherSettings(global.SettingsForTesting());
    SendAndQuit(&CUsageStats::SendInstallReport);
    const auto requests = NewRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].find("&e2=a&b=c%20d%23e%2541%2Bf&e3=x%22y&e4="))
        << requests[0];
}

TEST_F(UsageReportsTest, FailedReportStillEndsTheCallbackRun) {
    // No answer is expected on this port. The report is still queued successfully, and its failure
    // must close the login window just as a success does.
    SetStatsHostForTesting(L"127.0.0.1:9");
    SendAndQuit(&CUsageStats::SendUninstallReport);
    EXPECT_FALSE(FileExists(GetTempDir() + L"UninstallStat.tmp"));
}

// The activation report's download ends without a quit to wait for: its end is run here on
// a saved answer, which must not stay behind, whatever the result.
TEST_F(UsageReportsTest, FinishedActivationReportLeavesNoFile) {
    for (const HttpResult result : {HttpResult::Ok, HttpResult::ConnectFailed}) {
        const std::wstring file = GetTempDir() + L"ActiveStat.tmp";
        WriteTextFile(file, "GIF89a");
        ASSERT_TRUE(FileExists(file));
        DownloadTask task;
        task.targetPath = file;
        OnTaskFinished(static_cast<int>(result), global, static_cast<int>(TaskKind::ActiveReport),
                       task);
        EXPECT_FALSE(FileExists(file));
    }
    EXPECT_TRUE(IsWindow(LoginWindow()));
}

TEST_F(UsageReportsTest, ReportsWithoutATaskPoolAreNotQueued) {
    CTaskPool* pool = global.TaskPool();
    global.SetTaskPoolForTesting(nullptr);
    EXPECT_FALSE(global.Stats().SendInstallReport());
    global.SetTaskPoolForTesting(pool);
}

TEST_F(UsageReportsTest, AReportStaysQueuedWhenNoWorkerCanStart) {
    CTaskPool* pool = global.TaskPool();
    CTaskPool workerless(0);
    global.SetTaskPoolForTesting(&workerless);
    // Reported as not running, and kept for the next Start instead of dropped.
    EXPECT_FALSE(global.Stats().SendInstallReport());
    std::unique_ptr<DownloadTask> queued = workerless.PopTask();
    global.SetTaskPoolForTesting(pool);
    ASSERT_TRUE(queued != nullptr);
    EXPECT_NE(queued->url.find(L"/ps.gif?"), std::wstring::npos);
}

TEST(ActiveCountTest, OnlyAStoredOneCounts) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", false}, {L"0", false}, {L"2", false}, {L"1", true}};
    for (const auto& [stored, counted] : cases) {
        WriteIniString(L"Common", L"ActiveCount", stored, L"");
        EXPECT_EQ(counted, IsActiveCounted()) << Narrow(stored);
    }
    WriteIniString(L"Common", L"ActiveCount", L"7", L"");
    SetActiveCounted();
    EXPECT_EQ(L"1", GetIniString(L"Common", L"ActiveCount", L"", L""));
    EXPECT_TRUE(IsActiveCounted());
}

}  // namespace
