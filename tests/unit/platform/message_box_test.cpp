// A message box asked for by a worker thread: the worker waits for the answer while the
// user-interface thread keeps running its loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/unit/platform/test_desktop.h"
#include "tests/unit/platform/test_window.h"

namespace {

TEST(MessageBox, WorkerThreadBlocksUntilTheBoxIsAnswered) {
    TestWindows t;
    HWND owner = t.Create(100, 100, 200, 100);
    ShowWindow(owner, SW_SHOWNORMAL);
    TestPump(20);
    TestAnswerNextMessageBox(IDNO);
    std::atomic<int> answer{0};
    std::thread worker([&] {
        answer = MessageBoxW(owner, L"Continue?", L"Zemrath test", MB_YESNO | MB_DEFBUTTON2);
    });
    for (int i = 0; i < 500 && answer == 0; ++i) TestPump(10);
    worker.join();
    EXPECT_EQ(answer.load(), IDNO);
    TestBoxSeen seen = TestLastMessageBox();
    EXPECT_EQ(seen.caption, L"Zemrath test");
    EXPECT_EQ(seen.text, L"Continue?");
    EXPECT_TRUE(IsWindowEnabled(owner));  // enabled again after the box
}

}  // namespace
