// Running processes as Linux lists them under /proc. Tests point it at a tree of their own.
#pragma once

#include <set>
#include <string>

// The part after the last slash or backslash (programs run under Wine carry Windows paths).
std::string ProcessBaseName(const std::string& path);

// Whether a process's executable, or its first command-line argument, has the given base
// name (UTF-8, case-sensitive).
bool IsProcessRunningIn(const std::string& procDir, const std::string& name);

// The base names of every process's executable and first argument, in one walk of the tree.
std::set<std::string> RunningProcessNamesIn(const std::string& procDir);
