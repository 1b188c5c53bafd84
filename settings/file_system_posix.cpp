/*
 * Answers the data directory's path questions from the environment and POSIX calls; paths are
 * UTF-8 towards the system and wide text towards the callers.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/text/utf8_codec.h"
#include "settings/file_system.h"

namespace {

// An environment variable that names an absolute path; empty otherwise.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::string();
    return value;
}

}  // namespace

// An absolute XDG_DATA_HOME wins as it stands. Otherwise the folder hangs off HOME, or off the
// password entry when HOME is unset or relative: HOME=/srv/u gives /srv/u/.local/share.
std::wstring QueryAppDataFolder() {
    std::string dir = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!dir.empty()) return Utf8ToWide(dir);
    std::string home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir ? entry->pw_dir : "";
    }
    if (home.empty()) return std::wstring();
    if (home.back() != '/') home.push_back('/');
    return Utf8ToWide(home + ".local/share");
}

std::wstring QueryTempFolder() {
    std::string dir = AbsoluteFromEnvironment("TMPDIR");
    if (dir.empty()) dir = "/tmp";
    if (dir.back() != '/') dir.push_back('/');
    return Utf8ToWide(dir);
}

bool PathExists(const std::wstring& path) {
    struct stat info;
    return stat(WideToUtf8(path).c_str(), &info) == 0;
}

// An existing folder also gives false, so EnsureDirectory asks PathExists first.
bool CreateOneDirectory(const std::wstring& path) {
    return mkdir(WideToUtf8(path).c_str(), 0700) == 0;
}
