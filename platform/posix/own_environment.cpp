/*
 * Records which environment variables this process added for itself and builds a copy of the
 * environment without them for child programs.
 */
#include "platform/posix/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace {

std::mutex g_mutex;
std::vector<std::string>& Added() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void ZemSetOwnEnvironment(const char* name, const char* value) {
    // A variable that already exists is neither changed nor recorded, so children still receive
    // it.
    if (std::getenv(name) != nullptr) return;
    if (setenv(name, value, 0) != 0) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    Added().push_back(name);
}

std::vector<std::string> ZemChildEnvironment() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        bool ours = false;
        for (const std::string& name : Added()) {
            // The '=' test keeps longer names: an added FOO removes "FOO=1" but not "FOOBAR=1".
            ours |= std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=';
        }
        if (!ours) out.emplace_back(*e);
    }
    return out;
}

std::vector<char*> ZemEnvironmentPointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    // One extra slot for the closing null.
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}
