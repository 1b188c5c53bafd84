/*
 * Spawns the program with its path and one argument, then polls for its end every 10 ms until the
 * deadline, so a hung launcher cannot hang the tests.
 */
#include "launcher_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

int RunLauncherProcess(const std::wstring& path, const std::wstring& argument, int timeoutMs) {
    std::string p(path.begin(), path.end()), a(argument.begin(), argument.end());
    char* argv[] = {p.data(), a.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, p.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A killed child remains a zombie until it is waited for; this blocking wait reaps it.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Death by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
