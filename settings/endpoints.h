// Hosts of the web services the launcher talks to. They are fixed when the launcher is built
// (see the ZEM_*_HOST cache variables); the defaults point at the bundled demo platform.
#pragma once

#include "build_config.h"

inline constexpr const wchar_t* kPlatformWebHost = ZEM_PLATFORM_WEB_HOST;
inline constexpr const wchar_t* kDownloadHost = ZEM_DOWNLOAD_HOST;
// "http" or "https": the scheme of the download server's default addresses.
inline constexpr const wchar_t* kDownloadScheme = ZEM_DOWNLOAD_SCHEME;
inline constexpr const wchar_t* kStatsHost = ZEM_STATS_HOST;
// Where crash records of earlier runs are sent (a POST each), next to the usage reports.
inline constexpr const wchar_t* kCrashReportHost = ZEM_CRASH_REPORT_HOST;
inline constexpr const wchar_t* kCrashReportPath = ZEM_CRASH_REPORT_PATH;
inline constexpr const wchar_t* kQQConnectHost = ZEM_QQCONNECT_HOST;
inline constexpr const wchar_t* kAccountHost = ZEM_ACCOUNT_HOST;

// Signer name an update installer's code signature must carry (Windows).
inline constexpr const wchar_t* kInstallerPublisher = ZEM_INSTALLER_PUBLISHER;
// Ed25519 public key, 64 hex digits, that update installers are checked against (Linux).
inline constexpr const char* kUpdatePublicKeyHex = ZEM_UPDATE_PUBLIC_KEY_HEX;
