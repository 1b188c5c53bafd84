#include "update/expected_installer.h"

#include <mutex>

namespace {

// Written and read on worker threads: by the version file's completion, then by the
// installer's queueing and completion.
std::mutex g_lock;
ExpectedInstaller g_expected;

}  // namespace

void SetExpectedInstaller(const ExpectedInstaller& installer) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_expected = installer;
}

ExpectedInstaller GetExpectedInstaller() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_expected;
}
