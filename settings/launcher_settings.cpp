#include "settings/launcher_settings.h"

#include <ctime>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win32.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "settings/local_time.h"

namespace {

// Settings are loaded on the user-interface thread before any worker exists; the reports
// read the copies later, possibly from elsewhere, so the copies sit behind a lock.
// The application object is a static object that loads the settings while static objects
// are still being built, so this state is built on first use, not at an unknown point of
// static initialisation.
struct CSettingsState {
    std::mutex mutex;
    int runCount = 0;
    // The start is counted once per process, whatever the stored value was.
    bool runCounted = false;
    LauncherSettings loaded;
    std::optional<std::wstring> commandLineForTesting;
};

CSettingsState& State() {
    static CSettingsState state;
    return state;
}

std::wstring ProcessCommandLine() {
    if (State().commandLineForTesting) return *State().commandLineForTesting;
    const wchar_t* line = GetCommandLineW();
    return line ? line : L"";
}

int CountRunLocked() {
    if (State().runCounted) return State().runCount;
    // The installer's success run and the show-desktop run are not starts of the launcher.
    const std::wstring line = ProcessCommandLine();
    if (line.find(L"/setupsucc") != std::wstring::npos ||
        line.find(L"/ShowDeskTop") != std::wstring::npos)
        return State().runCount;
    // One locked step: two launchers started at once on the same data count two starts.
    State().runCount = IncrementIniInt(L"Common", L"RunCount", L"");
    State().runCounted = true;
    return State().runCount;
}

}  // namespace

std::wstring LoginPageBaseUrl() {
    return std::wstring(L"http://") + kPlatformWebHost + L"/zem/wd/index.html";
}

void LoadLauncherSettings(LauncherSettings& settings) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // A launcher killed while it wrote its settings left its half-written copy behind.
    RemoveStaleIniTemporaries(L"");
    settings.m_strLoginUrl = LoginPageBaseUrl();

    const std::wstring download = std::wstring(kDownloadScheme) + L"://" + kDownloadHost;
    settings.m_strVersionCheckUrl =
        GetIniString(L"Common", L"VersionCheck", download + L"/quarne/zem/official/app.ini", L"");
    settings.m_strVersionDownloadUrl = GetIniString(
        L"Common", L"VersionDownLoad", download + L"/quarne/zem/official/quarnezem.exe", L"");
    settings.m_strRefer = GetIniString(L"Common", L"Refer", L"", L"");
    settings.m_strUid = GetIniString(L"Common", L"UID", L"", L"");
    settings.m_nTopMost = GetIniInt(L"Common", L"TopMost", 0, L"");
    settings.m_nAutoRun = GetIniInt(L"Common", L"AutoRun", 0, L"");

    std::wstring installTime = GetIniString(L"Install", L"InstallTime", L"", L"");
    if (installTime.empty()) {
        installTime = FormatLocalTime(L"%Y-%m-%d %H:%M:%S", CurrentUtcSeconds());
        WriteIniString(L"Install", L"InstallTime", installTime, L"");
    }
    const std::wstring installDate = RemoveAll(installTime.substr(0, 10), L"-");
    const std::wstring now = FormatLocalTime(L"%Y%m%d%H%M%S", CurrentUtcSeconds());

    const int runCount = CountRunLocked();
    std::wstring query = L"referer=" + settings.m_strRefer + L"&frm=" + settings.m_strUid +
                         L"&version=" + std::to_wstring(kClientVersion) + L"&installtime=" +
                         installDate + L"&runcount=" + std::to_wstring(runCount) + L"&curtime=" +
                         now + L"&showlogintype=3";
    if (runCount == 1) query += L"&regtimes=1";

    settings.m_strLoginUrl +=
        (settings.m_strLoginUrl.find(L'?') == std::wstring::npos ? L"?" : L"&") + query;
    State().loaded = settings;
}

int GetRunCount() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return CountRunLocked();
}

std::wstring GetLoginUrl() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().loaded.m_strLoginUrl;
}

std::wstring GetUid() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().loaded.m_strUid;
}

std::wstring GetRefer() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().loaded.m_strRefer;
}

void ResetLauncherSettingsForTesting(const std::wstring& commandLine) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().runCount = 0;
    State().runCounted = false;
    State().loaded = LauncherSettings();
    State().commandLineForTesting = commandLine;
}
