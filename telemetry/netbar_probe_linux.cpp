// Café traces on Linux: there is no registry, and processes are found under /proc.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "settings/helpers.h"
#include "telemetry/linux_process_probe.h"
#include "telemetry/netbar_detect.h"

namespace {

namespace fs = std::filesystem;

bool IsProcessId(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string FirstArgument(const fs::path& cmdline) {
    std::ifstream in(cmdline, std::ios::binary);
    std::string argument;
    std::getline(in, argument, '\0');
    return argument;
}

}  // namespace

std::string ProcessBaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::set<std::string> RunningProcessNamesIn(const std::string& procDir) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(procDir, error), end; !error && it != end; it.increment(error)) {
        if (!IsProcessId(it->path().filename().string())) continue;
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
        if (!linkError) names.insert(ProcessBaseName(exe.string()));
        const std::string first = ProcessBaseName(FirstArgument(it->path() / "cmdline"));
        if (!first.empty()) names.insert(first);
    }
    return names;
}

bool IsProcessRunningIn(const std::string& procDir, const std::string& name) {
    return !name.empty() && RunningProcessNamesIn(procDir).count(name) != 0;
}

// Registry traces therefore never match here, and the process traces alone decide.
bool HklmKeyExists(const wchar_t*) { return false; }

bool IsProcessRunning(const wchar_t* name) {
    std::string narrow;
    if (!ToNarrow(name, narrow) || narrow.empty()) return false;
    return IsProcessRunningIn("/proc", narrow);
}

std::vector<std::wstring> RunningProcessNames() {
    std::vector<std::wstring> out;
    for (const std::string& name : RunningProcessNamesIn("/proc")) {
        std::wstring wide;
        if (ToWide(name.c_str(), wide)) out.push_back(std::move(wide));
    }
    return out;
}
