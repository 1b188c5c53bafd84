// Child processes for the installer tests: started with an argument vector and a chosen
// environment (no shell), waited for with a time limit.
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
// Processes whose executable is the given file.
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program);
std::string ReadText(const std::filesystem::path& path);
template <typename Condition>
bool WaitUntil(Condition condition, double seconds);

#include <chrono>
#include <thread>
template <typename Condition>
bool WaitUntil(Condition condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}
