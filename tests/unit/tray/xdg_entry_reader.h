// Reads a desktop entry's Exec= into its argument vector with GLib, as a session does; false
// when the file, the key or the quoting is not valid.
#pragma once

#include <string>
#include <vector>

bool ReadXdgExec(const std::string& file, std::vector<std::string>& argv);
// The Exec= command (string escapes and %% undone) split by a real POSIX shell: any '$' or '`'
// left unquoted would be expanded there.
bool ShellSplitXdgExec(const std::string& file, std::vector<std::string>& argv);
