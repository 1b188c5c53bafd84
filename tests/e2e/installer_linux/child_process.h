// Child processes for the installer tests: started with a chosen environment only (a
// player's, not the test's), waited for with a time limit, and found by their program file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& output);
// The exit code, or -1 when the child did not end within the limit (it is then killed).
int WaitChild(pid_t pid, double seconds);
bool ChildRunning(pid_t pid);
void StopChild(pid_t pid);
// Processes whose executable is the given file; with playersOnly, only those started without
// arguments (the launcher a player runs, not its report runs such as /setupsucc).
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program, bool playersOnly = false);
// Stops every process of the program, also those started while stopping (an installer's
// restart), until none has been seen for a second; gives up after ten seconds.
void StopAllRunning(const std::filesystem::path& program);
