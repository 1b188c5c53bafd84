/*
 * Keeps one process-wide path behind a mutex; the getter hands out a copy, so callers read it
 * without the lock.
 */
#include "net/https_test_trust.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::string g_caFile;

}  // namespace

void SetHttpsTestCaFile(const std::string& pemPath) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_caFile = pemPath;
}

std::string HttpsTestCaFile() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_caFile;
}
