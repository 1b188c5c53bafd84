#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "update/installer_process.h"
#include "platform/posix/own_environment.h"
#include "settings/helpers.h"

bool StartInstaller(const std::wstring& path) {
    std::string program;
    if (!ToNarrow(path.c_str(), program) || program.empty()) return false;
    // A download arrives without execute permission; only the owner gets it.
    struct stat info {};
    if (stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (chmod(program.c_str(), (info.st_mode & 0777) | S_IXUSR) != 0) return false;

    // Started directly with an argument vector, no shell, in a session of its own so that
    // it outlives the launcher.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char silent[] = "/S";
    char* argv[] = {program.data(), silent, nullptr};
    std::vector<std::string> environment = ZemChildEnvironment();
    std::vector<char*> envp = ZemEnvironmentPointers(environment);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return false;
    // Nobody waits for the installer; this only keeps it from lingering as a zombie while
    // the launcher still runs.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
