// The usage reports: installation, the first activation of a run and uninstallation, each
// one GET of the statistics endpoint carrying the installation's identity. Runs on the
// user-interface thread only; the worker gets copies of the address and file name.
#pragma once

#include <string>

#include "telemetry/install_probe.h"
#include "telemetry/report_queue.h"

// The statistics service's game id.
inline constexpr const wchar_t* kStatsGameId = L"1069";

class CUsageStats {
public:
    // The reports are queued on queue.
    explicit CUsageStats(IReportQueue& queue) : m_queue(queue) {}

    // Starts working out café detection and the machine identifier on a thread of their own,
    // for the first report to find them ready.
    void StartProbe();
    // Loads the installation's identity on the first call of the process: GUID and install
    // time from the settings (made and stored when empty), install type, whether the run
    // was started with "/autorun", café detection and the machine identifier.
    void LoadInstallInfo();
    // Each queues its report. True when the task was queued (the installer's and the
    // uninstaller's runs wait for it to finish).
    bool SendInstallReport();
    bool SendUninstallReport();
    // The first call of the process queues the activation report; later calls do nothing.
    void SendActiveReport();

private:
    // The statistics address for one report; e7 < 0 leaves that field out.
    std::wstring ReportUrl(int e7, int at) const;

    IReportQueue& m_queue;
    bool m_bLoaded = false;
    std::wstring m_strGuid;
    bool m_bNetbar = false;
    bool m_bAutoRun = false;
    std::wstring m_strMachineId;
    std::wstring m_strInstallTime;
    int m_nInstallType = 0;
    bool m_bActiveSent = false;
    CInstallProbe m_probe;
};

// Tests only: send to host instead of the built-in statistics host (empty: back to it),
// and judge "/autorun" by commandLine instead of the process's own (empty: back to it).
void SetStatsHostForTesting(const std::wstring& host);
void SetStatsCommandLineForTesting(const std::wstring& commandLine);
