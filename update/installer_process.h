// Starts a verified installer silently, detached from the launcher.
#pragma once

#include <string>

// Runs the program at path with the single argument "/S", hidden, without waiting for it.
// False when it could not be started. When the installer fails after the launcher has quit,
// the player must not be left without one: relaunch (the running launcher's program) is
// started again if the installer ends with an error other than "the launcher did not quit"
// (exit status kInstallerLauncherStillRunning). The Windows installer does that itself.
bool StartInstaller(const std::wstring& path, const std::wstring& relaunch);

// The installers' exit status when the running launcher did not end in time and nothing was
// changed.
inline constexpr int kInstallerLauncherStillRunning = 3;
