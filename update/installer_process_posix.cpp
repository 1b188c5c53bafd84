#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/posix/own_environment.h"
#include "settings/helpers.h"
#include "update/installer_process.h"

bool StartInstaller(const std::wstring& path, const std::wstring& relaunch) {
    std::string program, launcher;
    if (!ToNarrow(path.c_str(), program) || program.empty() ||
        !ToNarrow(relaunch.c_str(), launcher))
        return false;
    // A download arrives without execute permission; only the owner gets it.
    struct stat info {};
    if (stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (chmod(program.c_str(), (info.st_mode & 0777) | S_IXUSR) != 0) return false;

    // Started by a small fixed script that starts the launcher again when the installer fails
    // (a self-extracting archive that fails its own checksum never reaches its install
    // script); the paths are its arguments, never part of the script. In a session of its own
    // so that it outlives the launcher.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    static const std::string script =
        "\"$1\" /S; status=$?; if [ \"$status\" -ne 0 ] && [ \"$status\" -ne " +
        std::to_string(kInstallerLauncherStillRunning) +
        " ] && [ -n \"$2\" ] && [ -x \"$2\" ]; then exec \"$2\"; fi; exit \"$status\"";
    std::string shell = "/bin/sh", dashC = "-c", body = script, name = "zem-upgrade";
    char* argv[] = {shell.data(),   dashC.data(),    body.data(), name.data(),
                    program.data(), launcher.data(), nullptr};
    std::vector<std::string> environment = ZemChildEnvironment();
    std::vector<char*> envp = ZemEnvironmentPointers(environment);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, shell.c_str(), nullptr, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return false;
    // Nobody waits for the installer; this only keeps it from lingering as a zombie while
    // the launcher still runs.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
