// What the launcher's background tasks need from the launcher: the task pool, the update
// addresses of the settings, the upgrade's cancel and the version last read, and the calls
// by which a worker reaches the user interface (each posts the login window's message). The
// application object implements it; a task carries it as its user data.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/win32.h"

class CTaskPool;

class ILauncherTaskHost {
public:
    // Null when there is none, and then nothing is queued.
    virtual CTaskPool* TaskPool() const = 0;
    virtual std::wstring VersionCheckUrl() const = 0;
    virtual std::wstring VersionDownloadUrl() const = 0;
    // Set by the player's cancel while the installer downloads; the download task holds it.
    virtual std::shared_ptr<std::atomic<bool>> UpgradeCancel() const = 0;
    // "currentversion" of the last version file read; touched on worker threads only.
    virtual std::wstring LatestVersion() const = 0;
    virtual void SetLatestVersion(const std::wstring& version) = 0;

    // The window that owns the upgrade notice.
    virtual HWND NoticeOwner() = 0;
    // The installer's download reached percent (WM_UPGRADEPROGRESS); the upgrade does not go
    // on (WM_UPGRADEENDED); the launcher quits (WM_QUITAPP).
    virtual void PostUpgradeProgress(int percent) = 0;
    virtual void PostUpgradeEnded() = 0;
    virtual void PostQuit() = 0;

protected:
    ~ILauncherTaskHost() = default;
};
