// Starting the launcher with the user's session.
#pragma once

#include <string>

bool IsAutoRunEnabled();
bool EnableAutoRun(const std::wstring& executablePath);
bool DisableAutoRun();
