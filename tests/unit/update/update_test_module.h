// A launcher application object for the update and report tests: the window class is
// registered, the hidden login window exists (the quit message's target), and the helpers
// wait for what worker threads do while the test thread keeps the message loop going.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/global_module.h"
#include "tests/unit/app/test_launcher_module.h"

class CUpdateTestModule : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs work on a thread of its own (as the task pool's workers do) while this thread
    // pumps messages; false when it did not end within the time.
    bool RunOnWorker(const std::function<void()>& work, int milliseconds = 10000);
    // Pumps until done() holds or the time is up; the last answer of done().
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000);

    HWND LoginWindow() { return global.FormLogin().GetHwnd(); }

    CGlobalModule global;
};

// Whole-file helpers for what the tests write and read back.
void WriteTextFile(const std::wstring& path, const std::string& text);
std::string ReadTextFile(const std::wstring& path);
bool FileExists(const std::wstring& path);
