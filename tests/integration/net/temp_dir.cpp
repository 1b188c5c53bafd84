/*
 * Names a folder from clock ticks plus a per-process counter, which separates folders made within
 * one tick; a failed creation or removal is swallowed through ec.
 */
#include "temp_dir.h"

#include <atomic>
#include <chrono>
#include <system_error>

CTempDir::CTempDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path(ec) /
            ("zem-net-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_, ec);
}

CTempDir::~CTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
