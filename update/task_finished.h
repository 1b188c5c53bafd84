// The one completion handler of every launcher task. It runs on the worker thread that ran
// the task and reaches the user interface only through the login window.
#pragma once

#include <cstdint>

#include "net/download_task.h"
#include "update/task_host.h"

// The callback of every launcher task: userData is the launcher (its ILauncherTaskHost), and a
// Finished event (whose extra is the task) goes on to OnTaskFinished. Other events are ignored.
void OnTaskEvent(std::uintptr_t userData, int kind, int event, int result, std::uintptr_t extra);

// By kind: a fetched version file may lead to the upgrade notice and the installer's
// download; a fetched installer whose signature verifies is started and the launcher quits;
// a finished install or uninstall report quits the launcher whatever its result.
void OnTaskFinished(int result, ILauncherTaskHost& app, int kind, DownloadTask& task);

// The notice that a newer version is about to be installed ("%s" is the version text).
inline constexpr const wchar_t* kUpgradePrompt = L"检测到最新版本[%s]，确认更新！";
inline constexpr const wchar_t* kUpgradeCaption = L"升级提醒";
// The notice of an install the launcher cannot replace itself (%s: the version offered).
inline constexpr const wchar_t* kManagedUpgradePrompt =
    L"检测到最新版本[%s]"
    L"。此处的安装无法由启动器自动更新，请使用系统的软件包管理器（或原安装方式）更新。";
