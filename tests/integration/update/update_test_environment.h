// Where the update tests keep their files: a data folder, a temporary folder and the demo
// installer's record, all of their own, never the user's.
#pragma once

#include <string>

// The file the demo installer appends its arguments to, one line per run.
std::wstring InstallerLogPath();
