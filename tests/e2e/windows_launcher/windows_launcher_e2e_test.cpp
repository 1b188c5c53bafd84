// A normal start of Zemrath.exe: the login window's page is requested, its failure is
// recorded in the settings file, the start is counted, and the process keeps running (its
// windows wait off-screen for a page that never comes under Wine).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "settings/endpoints.h"

namespace {

std::wstring SettingsFile() {
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    return std::wstring(appData) + L"\\quarne\\zem\\Daskel.ini";
}

std::wstring Read(const wchar_t* section, const wchar_t* key, const std::wstring& file) {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(section, key, L"", value, 1024, file.c_str());
    return value;
}

TEST(WindowsLauncher, ANormalStartLoadsTheLoginPageAndRecordsItsFailure) {
    const std::wstring file = SettingsFile();
    WritePrivateProfileStringW(L"Error", L"ErrorUrl", L"", file.c_str());
    const int runsBefore = GetPrivateProfileIntW(L"Common", L"RunCount", 0, file.c_str());

    std::wstring commandLine = std::wstring(L"\"") + ZEM_LAUNCHER_PATH + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(ZEM_LAUNCHER_PATH, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                               &pi));
    std::wstring failed;
    for (int i = 0; i < 300 && failed.empty(); ++i) {
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
        failed = Read(L"Error", L"ErrorUrl", file);
    }
    const bool stillRunning = WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    EXPECT_TRUE(stillRunning);
    const std::wstring loginPage = std::wstring(L"http://") + kPlatformWebHost + L"/zem/wd/index.html?referer=";
    EXPECT_EQ(0u, failed.find(loginPage)) << std::string(failed.begin(), failed.end());
    EXPECT_NE(std::wstring::npos, failed.find(L"&version=3000&"));
    EXPECT_NE(std::wstring::npos,
              failed.find(L"&runcount=" + std::to_wstring(runsBefore + 1) + L"&"));
    EXPECT_EQ(runsBefore + 1, GetPrivateProfileIntW(L"Common", L"RunCount", 0, file.c_str()));
}

}  // namespace
