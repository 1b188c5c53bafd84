// The task pool with real downloads: a failed download leaves no file, a good one stays.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "net/task_pool.h"
#include "temp_dir.h"
#include "test_server.h"
#include "tests/common/wait_for.h"

namespace {

struct Finish {
    std::mutex lock;
    std::condition_variable done;
    int finished = 0;
    int result = 1;
};

void OnEvent(std::uintptr_t userData, int, int event, int result, std::uintptr_t) {
    if (event != static_cast<int>(TaskEvent::Finished)) return;
    auto* f = reinterpret_cast<Finish*>(userData);
    std::lock_guard<std::mutex> guard(f->lock);
    ++f->finished;
    f->result = result;
    f->done.notify_all();
}

int RunOne(CTaskPool& pool, const std::wstring& url, const std::wstring& target) {
    Finish finish;
    DownloadTask task;
    task.url = url;
    task.targetPath = target;
    task.callback = &OnEvent;
    task.userData = reinterpret_cast<std::uintptr_t>(&finish);
    if (!pool.AddTask(task)) return 1;
    std::unique_lock<std::mutex> guard(finish.lock);
    finish.done.wait_for(guard, std::chrono::seconds(20), [&] { return finish.finished > 0; });
    return finish.finished == 1 ? finish.result : 1;
}

TEST(TaskPoolDownload, FailedDownloadIsDeletedGoodOneKept) {
    std::string why;
    ASSERT_TRUE(TestServerReady(why)) << why;
    CTempDir dir;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    // Finished is sent before the clean-up; stopping the pool waits for both.
    EXPECT_EQ(RunOne(pool, TestUrl("/short/30000/15000?pool"), dir.File("cut.bin")),
              static_cast<int>(HttpResult::ReadFailed));
    EXPECT_EQ(RunOne(pool, TestUrl("/bytes/30000?pool"), dir.File("whole.bin")),
              static_cast<int>(HttpResult::Ok));
    pool.StopAll();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "cut.bin"));
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "whole.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "whole.bin"), 30000u);
}

TEST(TaskPoolDownload, StopAllAbortsTransfersTheServerNeverFinishes) {
    std::string why;
    ASSERT_TRUE(TestServerReady(why)) << why;
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's WinINet does not cancel a blocked call when another thread "
                        "closes its handle; there the stall time-out bounds StopAll";
    CTempDir dir;
    Finish finish;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    // One worker waits for an answer that never comes, the other in the middle of a body.
    const std::wstring urls[] = {TestUrl("/stall?stopall"), TestUrl("/slow/1024000/3000?stopall")};
    for (const std::wstring& url : urls) {
        DownloadTask task;
        task.url = url;
        task.targetPath =
            dir.File(url.find(L"slow") != std::wstring::npos ? "slow.bin" : "stall.bin");
        task.callback = &OnEvent;
        task.userData = reinterpret_cast<std::uintptr_t>(&finish);
        ASSERT_EQ(pool.AddTask(task), 1);
    }
    // Both requests have reached the server: one worker waits for its answer, the other reads
    // the first piece of its body.
    ASSERT_TRUE(zemtest::WaitUntil(
        [] {
            return !TestRequestsTo("/stall?stopall").empty() &&
                   !TestRequestsTo("/slow/1024000/3000?stopall").empty();
        },
        10));
    auto stopping = std::chrono::steady_clock::now();
    pool.StopAll();
    // Well inside the 5 s a stop may take, and far below the 30 s stall time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
    EXPECT_EQ(finish.finished, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "slow.bin"));
}

}  // namespace
