// Crash records: when the launcher crashes, a handler writes what is known of the moment into
// the data folder's "Crash" folder (crash_reports.h sends them at the next start). Linux: a
// signal handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, which then lets the signal
// end the process as it would have. Windows: the unhandled-exception filter (with a minidump),
// abort and the runtime's invalid-parameter handler.
#pragma once

#include <string>

// Installs the handlers; call once, early, on the main thread. The folder is made here.
void InstallCrashHandler();
// The machine id a record carries from now on (known only after the start's probe).
void SetCrashMachineId(const std::wstring& machineId);

// The name of a crash record: "crash-" and the time in seconds since 1970 (12 digits, so
// that names sort by age), "-" and the process id; ".txt", and ".dmp" for a minidump.
inline constexpr const char kCrashRecordPrefix[] = "crash-";
