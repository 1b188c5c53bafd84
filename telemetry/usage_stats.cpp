#include "telemetry/usage_stats.h"

#include <ctime>
#include <cwchar>
#include <mutex>
#include <utility>

#include "platform/win32.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "settings/launcher_settings.h"
#include "settings/local_time.h"
#include "telemetry/crash_handler.h"
#include "telemetry/query_value.h"

namespace {

struct CStatsOverrides {
    std::mutex mutex;
    std::wstring host;
    std::wstring commandLine;
};

CStatsOverrides& Overrides() {
    static CStatsOverrides overrides;
    return overrides;
}

std::wstring StatsHost() {
    std::lock_guard<std::mutex> lock(Overrides().mutex);
    // The result is copied before the lock is released, so a later change of the override cannot
    // touch it.
    return Overrides().host.empty() ? std::wstring(kStatsHost) : Overrides().host;
}

std::wstring ProcessCommandLine() {
    {
        std::lock_guard<std::mutex> lock(Overrides().mutex);
        if (!Overrides().commandLine.empty()) return Overrides().commandLine;
    }
    const wchar_t* line = GetCommandLineW();
    return line != nullptr ? line : L"";
}

}  // namespace

void CUsageStats::StartProbe() { m_probe.Start(); }

void CUsageStats::LoadInstallInfo() {
    if (m_bLoaded) return;
    m_bLoaded = true;
    // Both are made once, by the first run that finds them empty, and then kept as stored,
    // whatever their form.
    m_strGuid = GetIniString(L"Install", L"GUID", L"", L"");
    if (m_strGuid.empty()) {
        m_strGuid = RemoveAll(NewGuidString(), L"-");
        WriteIniString(L"Install", L"GUID", m_strGuid, L"");
    }
    m_strInstallTime = GetIniString(L"Install", L"InstallTime", L"", L"");
    if (m_strInstallTime.empty()) {
        m_strInstallTime = FormatLocalTime(L"%Y-%m-%d %H:%M:%S", CurrentUtcSeconds());
        WriteIniString(L"Install", L"InstallTime", m_strInstallTime, L"");
    }
    m_nInstallType = GetIniInt(L"Install", L"InstallType", 0, L"");
    m_bAutoRun = ProcessCommandLine().find(L"/autorun") != std::wstring::npos;
    // Worked out on the probe's thread when it was started early; here otherwise.
    InstallFacts facts = m_probe.Take();
    m_bNetbar = facts.netbar;
    m_strMachineId = std::move(facts.machineId);
    SetCrashMachineId(m_strMachineId);
}

std::wstring CUsageStats::ReportUrl(int e7, int at) const {
    std::wstring url = L"http://" + StatsHost() + L"/ps.gif?id=2&gid=" + kStatsGameId +
                       L"&e1=wd&e2=" + EncodeQueryValue(GetRefer()) + L"&e3=" +
                       EncodeQueryValue(GetUid()) + L"&e4=" + EncodeQueryValue(m_strGuid) +
                       L"&e5=" + EncodeQueryValue(m_strMachineId) + L"&e6=" +
                       std::to_wstring(m_bNetbar ? 1 : 2);
    if (e7 >= 0) url += L"&e7=" + std::to_wstring(e7);
    url += L"&e8=" + std::to_wstring(kClientVersion) + L"&e9=" +
           EncodeQueryValue(m_strInstallTime) + L"&at=" + std::to_wstring(at);
    return url;
}

bool CUsageStats::SendInstallReport() {
    LoadInstallInfo();
    const int at = m_nInstallType == 1 ? 3 : 2;
    return m_queue.QueueReport(UsageReport::Install, ReportUrl(-1, at), L"InstallStat.tmp");
}

bool CUsageStats::SendUninstallReport() {
    LoadInstallInfo();
    // 1: removed on the calendar day it was installed.
    const std::wstring today = FormatLocalTime(L"%Y-%m-%d", CurrentUtcSeconds());
    const int e7 = !today.empty() && m_strInstallTime.find(today) != std::wstring::npos ? 1 : 2;
    return m_queue.QueueReport(UsageReport::Uninstall, ReportUrl(e7, 6), L"UninstallStat.tmp");
}

void CUsageStats::SendActiveReport() {
    if (m_bActiveSent) return;
    LoadInstallInfo();
    m_bActiveSent = true;
    m_queue.QueueReport(UsageReport::Active, ReportUrl(-1, m_bAutoRun ? 4 : 5), L"ActiveStat.tmp");
}

void SetStatsHostForTesting(const std::wstring& host) {
    std::lock_guard<std::mutex> lock(Overrides().mutex);
    Overrides().host = host;
}

void SetStatsCommandLineForTesting(const std::wstring& commandLine) {
    std::lock_guard<std::mutex> lock(Overrides().mutex);
    Overrides().commandLine = commandLine;
}
