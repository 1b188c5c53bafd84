// Starting the launcher with the user's session: on Windows the per-user Run value, on Linux
// an XDG autostart entry. The entry starts the given executable with "/autorun".
#pragma once

#include <string>

// True when the entry exists (Linux: and is not marked Hidden=true).
bool IsAutoRunEnabled();
// Writes the entry for the executable, replacing any earlier one; true on success.
bool EnableAutoRun(const std::wstring& executablePath);
// Removes the entry; true on success (false when there was none).
bool DisableAutoRun();
