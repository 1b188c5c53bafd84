// The modes one executable serves, chosen from the command line: the installer's and the
// uninstaller's callbacks, the show-desktop shortcut, and the normal launcher.
#pragma once

#include <string>

#include "app/app_module.h"
#include "app/global_module.h"

// Each switch counts wherever its text occurs in the full command line (program path
// included), with case.
bool HasSetupSuccessSwitch(const std::wstring& commandLine);
bool HasUninstallSuccessSwitch(const std::wstring& commandLine);
bool HasShowDesktopSwitch(const std::wstring& commandLine);

enum class RunMode { InstallerCallback, UninstallerCallback, ShowDesktop, Normal };
// The first switch in the order above wins.
RunMode ChooseRunMode(const std::wstring& commandLine);

// Prepares the windows of the mode GetCommandLineW() asks for and runs the main loop;
// returns the loop's quit code.
int RunLauncher(CGlobalModule& global, CAppModule& module);

// Starts the companion program of the data folder when it is there.
void StartAnimation();

// Minimises or restores every window on the desktop through the shell; does nothing where
// the shell offers no such service.
void ShowDesktopToggle();
