// The settings read once at start-up, the run counter and the login-page address.
//
// The application object owns the loaded values. CGlobalModule holds a LauncherSettings
// member (or derives its members from one) and, in its constructor, after its own string
// members are empty and before any window or worker thread exists, calls
//
//     LoadLauncherSettings(m_settings);
//
// which reads "Daskel.ini", counts this start in "Common"/"RunCount" (not for the installer's
// "/setupsucc" run nor the "/ShowDeskTop" run), records the installation time on the first
// start and builds m_strLoginUrl. Everything else reads the members, or the copies that
// GetLoginUrl, GetUid and GetRefer return, for the rest of the run; nothing writes them back.
#pragma once

#include <string>

#include "build_config.h"

// The client's own version number, sent in the login query and the reports and compared with
// the remote version: the build's version with its digits joined (3000 for 3.0.0.0).
inline constexpr int kClientVersion = ZEM_CLIENT_VERSION;

struct LauncherSettings {
    std::wstring m_strLoginUrl;
    std::wstring m_strVersionCheckUrl;
    std::wstring m_strVersionDownloadUrl;
    std::wstring m_strRefer;
    std::wstring m_strUid;
    // Windows are kept on top only when this is exactly 1.
    int m_nTopMost = 0;
    // Read and kept; nothing else uses it.
    int m_nAutoRun = 0;
};

// Fills settings from "Daskel.ini" and builds the login address; keeps a copy for the
// getters below.
void LoadLauncherSettings(LauncherSettings& settings);
// The run count of this process: the first call counts the start, later calls return the
// same number. 0 for a "/setupsucc" or "/ShowDeskTop" command line.
int GetRunCount();
// Copies of the values of the last LoadLauncherSettings.
std::wstring GetLoginUrl();
std::wstring GetUid();
std::wstring GetRefer();

// The login page, before its query.
std::wstring LoginPageBaseUrl();

// Tests only: forget the counted start and the loaded copy, and judge the next count by
// commandLine instead of the process's own command line.
void ResetLauncherSettingsForTesting(const std::wstring& commandLine);
