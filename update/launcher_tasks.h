// The launcher's background downloads: the version file, the installer of a newer version
// and the usage reports. All of them report through OnTaskEvent.
#pragma once

#include <string>

#include "update/task_host.h"
#include "update/task_kind.h"

// Queues the version file's download into the upgrade folder; only the first call of a run
// has an effect, whether that download then succeeds or not.
void StartVersionCheck(ILauncherTaskHost& host);
// Queues the installer's download to the upgrader path. True when the task was queued.
bool StartUpgraderDownload(ILauncherTaskHost& host);
// Queues a GET of url whose response is saved in the temporary folder under name (an empty
// name: the last segment of the address). True when the task was queued; false when the
// launcher has no task pool or the pool cannot run.
bool QueueTempDownload(ILauncherTaskHost& host, std::wstring url, TaskKind kind, std::wstring name);

// Tests only: the next StartVersionCheck queues again.
void ResetVersionCheckForTesting();
