#include "update_test_module.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/launcher_main.h"
#include "settings/helpers.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"
#include "update/launcher_tasks.h"

namespace {

std::string Narrow(const std::wstring& path) {
    std::string out;
    ToNarrow(path.c_str(), out);
    return out;
}

}  // namespace

void CUpdateTestModule::SetUp() {
    TestDesktopInit();
    ResetVersionCheckForTesting();
    PrepareLauncherModule(global);
    ASSERT_TRUE(global.FormLogin().CreateHiddenWindow());
}

void CUpdateTestModule::TearDown() {
    // Workers first: a completion must not outlive what it touches.
    if (global.TaskPool() != nullptr) global.TaskPool()->StopAll();
    if (IsWindow(LoginWindow())) DestroyWindow(LoginWindow());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

bool CUpdateTestModule::RunOnWorker(const std::function<void()>& work, int milliseconds) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const bool inTime = PumpUntil([&] { return done.load(); }, milliseconds);
    // A worker still blocked (an unanswered box) would hang the join; such a test has failed
    // anyway, so it is left behind.
    if (inTime) {
        worker.join();
    } else {
        worker.detach();
    }
    return inTime;
}

bool CUpdateTestModule::PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        // Asks once more at the deadline, so a condition that came true after the loop's check
        // still counts.
        if (std::chrono::steady_clock::now() >= end) return done();
        TestPump(10);
    }
    return true;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream out(Narrow(path), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::wstring& path) {
    std::ifstream in(Narrow(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::wstring& path) {
    std::ifstream in(Narrow(path), std::ios::binary);
    return in.good();
}
