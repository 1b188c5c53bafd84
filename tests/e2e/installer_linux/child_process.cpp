/*
 * Starts programs with posix_spawn, hands back their pids and follows them by two routes. Direct
 * children are polled and reaped through waitpid, which also yields their exit code. Processes
 * started by someone else are found by comparing the /proc exe links with a program path. No state
 * is kept between calls: a pid of -1 stands for a failed start, and the functions that take a pid
 * return early on it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/e2e/common/e2e_process.h"

namespace fs = std::filesystem;

pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const fs::path& output) {
    // Both arrays only point into the caller's strings and must end in a null pointer. The program
    // is not looked up in PATH, so the first argument has to be its path.
    std::vector<char*> args, vars;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier runs that used the same file. Descriptor 1 must be
    // open before it is duplicated to 2, or errors would not land in this file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitChild(pid_t pid, double seconds) {
    // No child (its start failed): nothing to wait for, and above all nothing to kill, since
    // kill(-1) would signal every process this user may signal.
    if (pid <= 0) return -1;
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    if (!ended) {
        kill(pid, SIGKILL);
        // After SIGKILL this blocking wait reaps the child, so no zombie stays behind.
        waitpid(pid, &status, 0);
        return -1;
    }
    // A child ended by a signal gives 128 plus its number: SIGTERM (15) gives 143, distinct from
    // the -1 of a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildRunning(pid_t pid) {
    if (pid <= 0) return false;
    int status = 0;
    // Zero means still running. A child that has ended is reaped here and its status dropped, so a
    // later WaitChild can't return its exit code.
    return waitpid(pid, &status, WNOHANG) == 0;
}

void StopChild(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitChild(pid, 5) == -1) kill(pid, SIGKILL);
}

std::vector<pid_t> ProcessesRunning(const fs::path& program, bool playersOnly) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ignored;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", ignored);
        // Links that can't be read, such as those of other users' processes, are skipped.
        if (ignored || exe != program) continue;
        if (playersOnly) {
            // The command line is its arguments, each ended by a NUL: one means none given.
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            const std::string line((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (std::count(line.begin(), line.end(), '\0') != 1) continue;
        }
        found.push_back(std::stoi(name));
    }
    return found;
}

void StopAllRunning(const fs::path& program) {
    // Checked only between rounds, so waiting up to 3 seconds for each process can overrun this
    // limit.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < giveUp) {
        const std::vector<pid_t> found = ProcessesRunning(program);
        for (pid_t pid : found) {
            // Most are not this process's children (an installer started them): waitpid
            // cannot tell their end, their missing program link in /proc does.
            kill(pid, SIGTERM);
            const fs::path exe = fs::path("/proc") / std::to_string(pid) / "exe";
            std::error_code gone;
            if (!WaitFor([&] { return fs::read_symlink(exe, gone).empty(); }, 3))
                kill(pid, SIGKILL);
            // Reaps the process if it is a child of this one; for others the call just fails.
            waitpid(pid, nullptr, WNOHANG);
        }
        // A find restarts the quiet second: one seen at 0.4 s puts the earliest return at 1.4 s.
        if (!found.empty()) quietSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - quietSince >= std::chrono::seconds(1)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
