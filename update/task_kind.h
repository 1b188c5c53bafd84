// The kinds of background task the launcher queues; a task carries its kind so that the one
// completion handler knows what finished.
#pragma once

enum class TaskKind : int {
    VersionFile = 0,      // the remote version file, saved in the upgrade folder
    Upgrader = 1,         // the installer of a newer version, saved as the upgrader file
    InstallReport = 3,    // the installer's success report
    UninstallReport = 4,  // the uninstaller's success report
    ActiveReport = 5,     // the first activation of a run
    CrashReport = 6,      // a crash record or minidump of an earlier run, sent by POST
};
