// What the installer tests under Wine need: where the per-user install goes, processes started
// and ended, the uninstall entry, and the launcher's windows (each has the class
// "quarneDaskel", so one exists while a launcher runs).
#pragma once

#include <windows.h>

#include <string>

extern const wchar_t kUninstallKey[];
extern const wchar_t kRunKey[];

std::wstring KnownFolder(int csidl);
std::wstring InstallDir();
std::wstring Program();
bool Exists(const std::wstring& path);
HANDLE Start(const std::wstring& program, const std::wstring& arguments);
// The exit code, or -1 when the process did not end in time (it is then ended).
int Finish(HANDLE process, DWORD milliseconds);
int RunToEnd(const std::wstring& program, const std::wstring& arguments);
HWND LauncherWindow();
// Ends every running launcher.
void EndLaunchers();
std::wstring ReadValue(HKEY root, const wchar_t* key, const wchar_t* name);
bool KeyExists(const wchar_t* key);
std::string StatsLog();
size_t Count(const std::string& text, const std::string& part);
// Runs the installed uninstaller silently and waits until it has removed the program.
void Uninstall();
