/*
 * Keeps track of the variables this process added to its own environment and builds a copy without
 * them for child processes. ZemSetOwnEnvironment records the names, and ZemChildEnvironment joins
 * them with those listed in kOwnEnvironmentList and filters the current environment. The resulting
 * strings can then be turned into an exec pointer array or published as this process's
 * environment.
 */
#include "platform/posix/own_environment.h"

#include <atomic>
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
    // A variable that exists, even with an empty value, is left alone and not recorded, so child
    // processes still receive it.
    if (std::getenv(name) != nullptr) return;
    if (setenv(name, value, 0) != 0) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    Added().push_back(name);
}

std::vector<std::string> ZemChildEnvironment() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> names = Added();
    if (const char* list = std::getenv(kOwnEnvironmentList)) {
        names.push_back(kOwnEnvironmentList);
        for (const char* p = list; *p != '\0';) {
            const char* end = std::strchr(p, ',');
            if (end == nullptr) end = p + std::strlen(p);
            // Empty pieces are skipped, so "A,,B" gives just A and B.
            if (end > p) names.emplace_back(p, end);
            p = *end == ',' ? end + 1 : end;
        }
    }
    std::vector<std::string> out;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        bool ours = false;
        for (const std::string& name : names) {
            // The '=' test demands the whole name: FOO removes "FOO=1" but not "FOOBAR=1". It is
            // evaluated only after the prefix matched, so the index stays inside the string.
            ours |= std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=';
        }
        if (!ours) out.emplace_back(*e);
    }
    return out;
}

std::vector<char*> ZemEnvironmentPointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    // These pointers lead into the strings' own buffers, so changing or resizing the vector
    // afterwards can leave them dangling.
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

void ZemPublishEnvironment(const std::vector<std::string>& environment) {
    auto** array = new char*[environment.size() + 1];
    for (std::size_t i = 0; i < environment.size(); ++i) {
        array[i] = new char[environment[i].size() + 1];
        std::memcpy(array[i], environment[i].c_str(), environment[i].size() + 1);
    }
    array[environment.size()] = nullptr;
    {
        // Every array published stays reachable from here: a thread may still read the one
        // it replaces.
        std::lock_guard<std::mutex> lock(g_mutex);
        static auto* published = new std::vector<char**>;
        published->push_back(array);
    }
    // The strings are complete before the array is seen.
    std::atomic_thread_fence(std::memory_order_release);
    environ = array;
}
