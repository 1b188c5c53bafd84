// The settings' mark that a login page has loaded at least once on this installation.
#pragma once

// True exactly when "Common"/"ActiveCount" reads 1.
bool IsActiveCounted();
// Writes "Common"/"ActiveCount" as "1".
void SetActiveCounted();
