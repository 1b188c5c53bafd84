// The update over https: the server's certificate is checked (here against the tests' own
// certificate, trusted only through the test-only setting), an untrusted one ends the
// request before anything is written, and the whole upgrade runs over https.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_server.h"
#include "net/download_task.h"
#include "net/perform_request.h"
#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/update/update_test_module.h"
#include "update/launcher_tasks.h"
#include "update_test_environment.h"

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

class HttpsUpdateTest : public CUpdateTestModule {
protected:
    void SetUp() override {
        std::string why;
        if (!DemoServerReady(why)) GTEST_SKIP() << why;
        CUpdateTestModule::SetUp();
        ASSERT_TRUE(TrustDemoHttps(true));
        trusted_ = true;
        WriteIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath());
        WriteIniString(L"version", L"serial", L"", GetLastUpgradeIniPath());
        WriteIniString(L"Error", L"UpdateRejected", L"", L"");
        WriteTextFile(InstallerLogPath(), "");
    }
    void TearDown() override {
        if (trusted_) {
            EXPECT_TRUE(TrustDemoHttps(false));
        }
        CUpdateTestModule::TearDown();
    }
    bool trusted_ = false;
};

TEST_F(HttpsUpdateTest, OnlyATrustedCertificateGetsAnAnswer) {
    struct Case {
        const char* name;
        std::wstring url;
        bool trust;
        bool ok;
    };
    const std::string path = "/quarne/zem/official/app.ini";
    const Case cases[] = {
        {"trusted certificate", DemoHttpsUrl(path), true, true},
        {"certificate of no trusted issuer", DemoUntrustedHttpsUrl(path), true, false},
        // The system's store alone does not know the tests' certificate. (Under Wine a root
        // added to the store stays known to the process, so this runs on Linux only.)
        {"trusted certificate without the test setting", DemoHttpsUrl(path), false, false},
        // A redirect from https down to plain http is not followed, whatever it points at.
        {"redirect from https to plain http", DemoHttpsUrl("/downgrade/app.ini"), true, false},
    };
    for (const Case& c : cases) {
        if (kWindows && !c.trust) continue;
        SCOPED_TRACE(c.name);
        if (!c.trust) {
            ASSERT_TRUE(TrustDemoHttps(false));
        }
        DownloadTask task;
        task.url = c.url;
        task.targetPath = GetUpgradeDir();
        task.nameFromUrl = true;
        std::error_code ignored;
        std::filesystem::remove(GetUpgradeDir() + L"app.ini", ignored);
        CStopFlag stop;
        const HttpResult result = PerformRequest(task, stop);
        if (!c.trust) {
            ASSERT_TRUE(TrustDemoHttps(true));
        }
        EXPECT_EQ(c.ok, result == HttpResult::Ok) << static_cast<int>(result);
        // Refused before the file name was even formed: nothing is written.
        EXPECT_EQ(c.ok, FileExists(GetUpgradeDir() + L"app.ini"));
    }
}

TEST_F(HttpsUpdateTest, VersionFileBehindAnUntrustedCertificateIsNeverBelieved) {
    global.SettingsForTesting().m_strVersionCheckUrl =
        DemoUntrustedHttpsUrl("/quarne/zem/official/app.ini");
    global.SettingsForTesting().m_strVersionDownloadUrl =
        DemoUntrustedHttpsUrl("/quarne/zem/official/quarnezem.exe");
    ShowWindow(LoginWindow(), SW_SHOWNA);
    StartVersionCheck(global);
    // A notice would block the worker unanswered; none comes, and nothing is read.
    TestPump(3000);
    EXPECT_EQ(L"", global.LatestVersion());
    EXPECT_FALSE(FileExists(GetUpgradeDir() + L"app.ini"));
    EXPECT_TRUE(IsWindowVisible(LoginWindow()));
    EXPECT_EQ("", ReadTextFile(InstallerLogPath()));
}

TEST_F(HttpsUpdateTest, WholeUpgradeRunsOverHttps) {
    global.SettingsForTesting().m_strVersionCheckUrl = DemoHttpsUrl("/quarne/zem/official/app.ini");
    global.SettingsForTesting().m_strVersionDownloadUrl =
        DemoHttpsUrl("/quarne/zem/official/quarnezem.exe");
    const HWND login = LoginWindow();
    TestAnswerNextMessageBox(IDOK);
    StartVersionCheck(global);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, 30000));
    EXPECT_EQ(L"3.0.0.1",
              GetIniString(L"version", L"lastUpgradeVer", L"", GetLastUpgradeIniPath()));
    EXPECT_TRUE(PumpUntil([] { return !ReadTextFile(InstallerLogPath()).empty(); }, 15000));
    EXPECT_EQ("/S\n", ReadTextFile(InstallerLogPath()));
}

}  // namespace
