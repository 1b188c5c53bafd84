// The upgrade of the Windows launcher under Wine, against the demo platform offering 3.0.0.1:
// the notice, the installer's download, its Authenticode signature and publisher, its silent
// start and the launcher's quit; and installers that must never start. Which installer the
// platform serves is the file the test puts into its download folder.
#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace {

constexpr int kWait = 30000;
const wchar_t kUpgradeCaption[] = L"升级提醒";
const wchar_t kUpgradeNotice[] = L"检测到最新版本[3.0.0.1]，确认更新！";

std::wstring Upgrader() {
    std::wstring file = CSettingsGuard::LastUpgradeFile();
    return file.substr(0, file.rfind(L'\\') + 1) + L"quarneDaskelUpgrade.exe";
}

std::wstring Recorded() {
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"version", L"lastUpgradeVer", L"", value, 64,
                             CSettingsGuard::LastUpgradeFile().c_str());
    return value;
}

class WindowsUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FlowReady())
            GTEST_SKIP() << "ZEM_FLOW_DIR names no demo platform (run through with-demo-platform)";
        WriteSetting(L"Common", L"TopMost", L"0");
        WritePrivateProfileStringW(L"version", L"lastUpgradeVer", nullptr,
                                   CSettingsGuard::LastUpgradeFile().c_str());
        DeleteFileW(Upgrader().c_str());
        DeleteFileW(FlowPath(L"request.log").c_str());
        WriteFile(FlowPath(L"installer.log"), "");
        SetEnvironmentVariableW(L"ZEM_DEMO_INSTALLER_LOG", FlowPath(L"installer.log").c_str());
    }
    // The platform serves this one of the prepared installers as the upgrade.
    bool Serve(const wchar_t* name) {
        const std::wstring from = std::wstring(ZEM_UPGRADE_INSTALLERS) + L"\\" + name;
        return CopyFileW(from.c_str(), FlowPath(L"downloads\\quarnezem.exe").c_str(), FALSE) != 0;
    }
    // Starts the launcher, takes the notice and waits for the installer's download.
    void StartAndAccept() {
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.AnswerMessageBox(kUpgradeCaption, kUpgradeNotice, IDOK, kWait))
            << "no upgrade notice";
        ASSERT_TRUE(
            WaitFor([] { return CountRequests("GET /quarne/zem/official/quarnezem.exe 200") == 1; },
                    kWait));
    }

    CSettingsGuard settings;
    CLauncherRun run;
};

TEST_F(WindowsUpgrade, TheSignedInstallerStartsSilentlyIsRecordedAndTheLauncherQuits) {
    ASSERT_TRUE(Serve(L"quarnezem.exe"));
    StartAndAccept();
    DWORD exitCode = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, exitCode)) << "the launcher did not quit";
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(WaitFor([] { return ReadFile(FlowPath(L"installer.log")) == "/S\n"; }, kWait))
        << ReadFile(FlowPath(L"installer.log"));
    EXPECT_EQ(L"3.0.0.1", Recorded());
}

TEST_F(WindowsUpgrade, InstallersWithoutThePublishersValidSignatureNeverStart) {
    // Wine trusts any self-signed chain, so the other publisher's file is refused by the signer
    // name alone.
    for (const wchar_t* name : {L"unsigned.exe", L"tampered.exe", L"other.exe"}) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        SetUp();
        ASSERT_TRUE(Serve(name));
        CLauncherRun refused;
        ASSERT_TRUE(refused.Start());
        ASSERT_TRUE(refused.AnswerMessageBox(kUpgradeCaption, kUpgradeNotice, IDOK, kWait))
            << "no upgrade notice";
        ASSERT_TRUE(
            WaitFor([] { return CountRequests("GET /quarne/zem/official/quarnezem.exe 200") == 1; },
                    kWait));
        // The refused download is deleted; then nothing may follow.
        ASSERT_TRUE(WaitFor(
            [] { return GetFileAttributesW(Upgrader().c_str()) == INVALID_FILE_ATTRIBUTES; },
            kWait));
        EXPECT_FALSE(WaitFor([] { return !ReadFile(FlowPath(L"installer.log")).empty(); }, 3000));
        EXPECT_TRUE(refused.Running());
        EXPECT_EQ(L"", Recorded());
    }
}

}  // namespace
