// The crash records of earlier runs, sent at the start: each record (and its minidump, where
// the platform writes one) is one POST to the statistics host's crash address, then deleted.
// At most kKeptCrashRecords are kept, the newest; a file is claimed (renamed) before it is
// sent, so that two launchers starting together do not both send it, and a claimed file that
// a run left behind (it ended before the answer came) is deleted unsent: nothing is sent twice.
#pragma once

#include <string>
#include <vector>

class CTaskPool;

inline constexpr int kKeptCrashRecords = 5;

// The crash folder: the data folder's "Crash", ending in the path separator.
std::wstring CrashFolder();
// Drops all but the newest kKeptCrashRecords records of folder (each with its minidump) and
// what earlier sends left claimed. Returns the records kept, oldest first (file names).
std::vector<std::wstring> PruneCrashRecords(const std::wstring& folder);
// Prunes, then queues the sending of every record on pool, as tasks of taskKind (the kind the
// launcher's completion handler knows them by). host: "name[:port]" (empty: the build's crash
// host). The number of files queued.
int SendCrashReports(CTaskPool* pool, int taskKind, const std::wstring& host = L"");
