/*
 * Sets and tests one flag in the settings; nothing here clears it.
 */
#include "telemetry/active_count.h"

#include "settings/ini_store.h"

bool IsActiveCounted() { return GetIniInt(L"Common", L"ActiveCount", 0, L"") == 1; }

void SetActiveCounted() { WriteIniString(L"Common", L"ActiveCount", L"1", L""); }
