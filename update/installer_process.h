// Starts a verified installer silently, detached from the launcher.
#pragma once

#include <string>

// Runs the program at path with the single argument "/S", hidden, without waiting for it.
// False when it could not be started.
bool StartInstaller(const std::wstring& path);
