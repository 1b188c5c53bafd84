#include "telemetry/usage_stats.h"

#include <cstdint>
#include <ctime>
#include <cwchar>
#include <mutex>
#include <vector>

#include "net/launcher_tasks.h"
#include "platform/win32.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "settings/ini_store.h"
#include "settings/launcher_settings.h"
#include "telemetry/machine_id.h"
#include "telemetry/netbar_detect.h"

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

void AppendEscaped(std::wstring& out, unsigned byte) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    out += L'%';
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

// The code points of a wide text: UTF-16 pairs joined where wchar_t is 16 bits wide, a lone
// half of a pair or a value beyond Unicode read as U+FFFD.
std::vector<std::uint32_t> CodePoints(const std::wstring& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
            static_cast<std::uint32_t>(text[i + 1]) >= 0xDC00 && static_cast<std::uint32_t>(text[i + 1]) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        out.push_back(c);
    }
    return out;
}

// A value as it goes into the query: unchanged, except for what a server would not read back
// as the same text. A blank or control character ends or breaks the request line, "#" cuts
// the query short, "%" and "+" would be decoded as an escape and a blank; those are
// percent-encoded. Non-ASCII text goes as the percent-encoded bytes of its UTF-8 form in
// both builds (the platform's client would otherwise turn it into the ANSI code page).
// "&" and "=" stay as they are.
std::wstring QueryValue(const std::wstring& text) {
    std::wstring out;
    for (std::uint32_t c : CodePoints(text)) {
        if (c >= 0x80) {
            unsigned char bytes[4];
            int n = 0;
            if (c < 0x800) {
                bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            } else {
                bytes[n++] = static_cast<unsigned char>(0xF0 | (c >> 18));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            }
            bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            for (int i = 0; i < n; ++i) AppendEscaped(out, bytes[i]);
            continue;
        }
        const bool escaped = c <= 0x20 || c == 0x7F || std::wcschr(L"#%+\"<>\\^`{|}", static_cast<wchar_t>(c)) != nullptr;
        if (escaped)
            AppendEscaped(out, c);
        else
            out += static_cast<wchar_t>(c);
    }
    return out;
}

}  // namespace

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
        m_strInstallTime = FormatLocalTime(L"%Y-%m-%d %H:%M:%S", std::time(nullptr));
        WriteIniString(L"Install", L"InstallTime", m_strInstallTime, L"");
    }
    m_nInstallType = GetIniInt(L"Install", L"InstallType", 0, L"");
    m_bAutoRun = ProcessCommandLine().find(L"/autorun") != std::wstring::npos;
    // Any café product counts, the first one in the table (code 0) included.
    m_bNetbar = DetectNetbar() >= 0;
    m_strMachineId = GetMachineId();
}

std::wstring CUsageStats::ReportUrl(int e7, int at) const {
    std::wstring url = L"http://" + StatsHost() + L"/ps.gif?id=2&gid=" + kStatsGameId +
                       L"&e1=wd&e2=" + QueryValue(GetRefer()) + L"&e3=" + QueryValue(GetUid()) +
                       L"&e4=" + QueryValue(m_strGuid) + L"&e5=" + QueryValue(m_strMachineId) +
                       L"&e6=" + std::to_wstring(m_bNetbar ? 1 : 2);
    if (e7 >= 0) url += L"&e7=" + std::to_wstring(e7);
    url += L"&e8=" + std::to_wstring(kClientVersion) + L"&e9=" + QueryValue(m_strInstallTime) +
           L"&at=" + std::to_wstring(at);
    return url;
}

bool CUsageStats::SendInstallReport() {
    LoadInstallInfo();
    const int at = m_nInstallType == 1 ? 3 : 2;
    return QueueTempDownload(ReportUrl(-1, at), TaskKind::InstallReport, L"InstallStat.tmp");
}

bool CUsageStats::SendUninstallReport() {
    LoadInstallInfo();
    // 1: removed on the calendar day it was installed.
    const std::wstring today = FormatLocalTime(L"%Y-%m-%d", std::time(nullptr));
    const int e7 = !today.empty() && m_strInstallTime.find(today) != std::wstring::npos ? 1 : 2;
    return QueueTempDownload(ReportUrl(e7, 6), TaskKind::UninstallReport, L"UninstallStat.tmp");
}

void CUsageStats::SendActiveReport() {
    if (m_bActiveSent) return;
    LoadInstallInfo();
    m_bActiveSent = true;
    QueueTempDownload(ReportUrl(-1, m_bAutoRun ? 4 : 5), TaskKind::ActiveReport, L"ActiveStat.tmp");
}

void SetStatsHostForTesting(const std::wstring& host) {
    std::lock_guard<std::mutex> lock(Overrides().mutex);
    Overrides().host = host;
}

void SetStatsCommandLineForTesting(const std::wstring& commandLine) {
    std::lock_guard<std::mutex> lock(Overrides().mutex);
    Overrides().commandLine = commandLine;
}
