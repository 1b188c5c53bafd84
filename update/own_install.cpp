/*
 * Finds the running program's path through the system, unless a test path is set; the lock guards
 * that path and is released before the system is asked.
 */
#include "update/own_install.h"

#include <mutex>

#include "platform/win32.h"

namespace {

std::mutex g_lock;
std::wstring g_testPath;

}  // namespace

std::wstring OwnProgramPath() {
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (!g_testPath.empty()) return g_testPath;
    }
    wchar_t path[4096] = {};
    const DWORD length =
        GetModuleFileNameW(nullptr, path, static_cast<DWORD>(sizeof(path) / sizeof(path[0])));
    // A path too long for the buffer is cut and reported as the full 4096, so that length is
    // refused too.
    if (length == 0 || length >= sizeof(path) / sizeof(path[0])) return L"";
    return std::wstring(path, length);
}

void SetOwnProgramPathForTesting(const std::wstring& path) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_testPath = path;
}
