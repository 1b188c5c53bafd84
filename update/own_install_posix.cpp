#include <unistd.h>

#include <string>

#include "settings/helpers.h"
#include "update/own_install.h"

// Replacing needs a folder whose entries can be changed, so its write and search rights are tested
// before the file's.
bool CanReplaceProgramAt(const std::wstring& programPath) {
    std::string path;
    if (!ToNarrow(programPath.c_str(), path) || path.empty()) return false;
    const std::size_t slash = path.rfind('/');
    // "/opt/app/run" gives "/opt/app", "/run" gives "/" and "run" gives ".".
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return false;
    return access(path.c_str(), F_OK) != 0 || access(path.c_str(), W_OK) == 0;
}
