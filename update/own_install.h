// The launcher's own program file, and whether the per-user installer the self-update runs
// can replace it: a system-wide install (a distribution package under /usr) or any folder the
// player cannot write is updated by the system's package manager or whoever installed it.
#pragma once

#include <string>

// The running program's full path.
std::wstring OwnProgramPath();
// True when the folder holding the program at programPath (and the program itself, when it
// exists) can be written by this process.
bool CanReplaceProgramAt(const std::wstring& programPath);

// Tests only: OwnProgramPath gives path instead (empty: the real one again).
void SetOwnProgramPathForTesting(const std::wstring& path);
