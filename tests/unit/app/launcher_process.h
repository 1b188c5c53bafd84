// Starts the launcher executable with one argument and waits for it; returns its exit code,
// or -1 when it could not be started or did not end in time (it is then killed).
#pragma once

#include <string>

int RunLauncherProcess(const std::wstring& path, const std::wstring& argument, int timeoutMs);
