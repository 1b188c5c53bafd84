// The checks of the update chain that run in the task completions, each closing the path
// on failure: the version file before anything in it is used, the version it offers, and
// the installer against what the version file says of it. Every refusal deletes what was
// downloaded and leaves its record (update/update_records.h).
#pragma once

#include <string>

#include "net/download_task.h"
#include "update/signed_version_file.h"

// The downloaded version file (task.targetPath) and its detached signature (task.url +
// ".sig"): true with its facts when it passes; the serial is then recorded and a stale
// channel record cleared.
bool AcceptVersionFile(const DownloadTask& task, VersionFileFacts& facts);
// Whether the accepted file's version is offered to this client (last: the version last
// handed to the upgrader). A version below the running or the recorded one is recorded as a
// rollback. When offered, the installer it describes becomes the expected one.
bool OfferFromVersionFile(const VersionFileFacts& facts, const std::wstring& last);
// The downloaded installer has the expected size and SHA-256 (when the version file gave
// them); otherwise it is deleted and the refusal recorded.
bool AcceptInstallerDownload(const DownloadTask& task);
// A version file or installer download that failed because it announced more than its cap
// leaves its record.
void NoteFailedUpdateDownload(int kind, const DownloadTask& task);
