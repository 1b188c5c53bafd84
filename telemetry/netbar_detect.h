// Whether the computer is run by an internet café: traces of known café-management clients
// in the registry and among the running processes.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the detection may look at. Tests give their own view.
struct NetbarView {
    std::function<bool(const wchar_t* path)> keyExists;       // under HKEY_LOCAL_MACHINE
    std::function<bool(const wchar_t* name)> processRunning;  // by executable file name
};

// The code of the first trace found, tests run in their fixed order; -1 when none is found.
int DetectNetbarIn(const NetbarView& view);
// The same over this machine; changes nothing. The running processes are listed once, when
// the first process trace is reached, and every process trace is looked up in that list.
int DetectNetbar();

// The registry paths of the table, in its order and as written there.
std::vector<std::wstring> NetbarRegistryTraces();

// Platform parts. A path may start with a separator (a few rows of the table are written so);
// it names the same key as without it. On Windows a key counts in either registry view
// (telemetry/hklm_views_win32.h).
bool HklmKeyExists(const wchar_t* path);
bool IsProcessRunning(const wchar_t* name);
// The executable names of the running processes, in one listing.
std::vector<std::wstring> RunningProcessNames();
