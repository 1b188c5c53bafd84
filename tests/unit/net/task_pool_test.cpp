// The task pool's scheduling, retries and shutdown. No network: a Started callback that
// blocks stands for a long task, and an address with an unsupported scheme for a request
// that always fails.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "net/task_pool.h"
#include "net/worker_stop.h"
#include "temp_dir.h"
#include "tests/common/wait_for.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks saw, and a gate that holds Started callbacks until opened.
struct Journal {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> started;   // kinds, in order
    std::vector<int> finished;  // kinds, in order
    std::vector<int> results;
    std::vector<Clock::time_point> attempts;
    int running = 0;
    int maxRunning = 0;
    bool holdStarted = false;
    int released = 0;
    CTaskPool* addOnFinish = nullptr;

    template <class Pred>
    bool WaitFor(Pred pred, int seconds = 10) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(seconds), pred);
    }
    void Release(int n) {
        std::lock_guard<std::mutex> guard(lock);
        released += n;
        changed.notify_all();
    }
};

void OnEvent(std::uintptr_t userData, int kind, int event, int result, std::uintptr_t extra) {
    auto* j = reinterpret_cast<Journal*>(userData);
    std::unique_lock<std::mutex> guard(j->lock);
    if (event == static_cast<int>(TaskEvent::Started)) {
        j->started.push_back(kind);
        j->maxRunning = std::max(j->maxRunning, ++j->running);
        j->changed.notify_all();
        if (j->holdStarted) {
            j->changed.wait(guard, [&] { return j->released > 0; });
            --j->released;
        }
    } else if (event == static_cast<int>(TaskEvent::Finished)) {
        --j->running;
        j->finished.push_back(kind);
        j->results.push_back(result);
        EXPECT_EQ(reinterpret_cast<DownloadTask*>(extra)->kind, kind);
        j->changed.notify_all();
        if (j->addOnFinish) {
            guard.unlock();
            DownloadTask next;
            next.url = L"gopher://127.0.0.1/";
            j->addOnFinish->AddTask(next);
        }
    }
}

DownloadTask Task(Journal& journal, int kind, const std::wstring& url = L"ftp://127.0.0.1/x") {
    DownloadTask task;
    task.url = url;
    task.kind = kind;
    task.callback = &OnEvent;
    task.userData = reinterpret_cast<std::uintptr_t>(&journal);
    return task;
}

TEST(TaskPool, TaskAddedToIdlePoolStartsAtOnce) {
    Journal journal;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Start());                                    // a started pool answers at once
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // both workers now wait
    auto added = Clock::now();
    ASSERT_EQ(pool.AddTask(Task(journal, 1)), 1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.finished.size() == 1; }));
    // Far below the 10 s idle wait: the event woke a worker.
    EXPECT_LT(Clock::now() - added, std::chrono::seconds(5));
    EXPECT_EQ(journal.results[0], static_cast<int>(HttpResult::ConnectFailed));
}

TEST(TaskPool, ThreeTasksRunTwoAtATimeInOrder) {
    Journal journal;
    journal.holdStarted = true;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    for (int kind = 1; kind <= 3; ++kind) ASSERT_EQ(pool.AddTask(Task(journal, kind)), 1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.started.size() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        // The two workers take the two oldest tasks; which of them reports first is up to
        // the threads. The third waits for a worker.
        std::lock_guard<std::mutex> guard(journal.lock);
        std::vector<int> first = journal.started;
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int>{1, 2}));
    }
    journal.Release(1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.started.size() == 3; }));
    journal.Release(2);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.finished.size() == 3; }));
    ASSERT_EQ(journal.started.size(), 3u);
    EXPECT_EQ(journal.started[2], 3);  // the newest task started last
    EXPECT_EQ(journal.maxRunning, 2);
}

TEST(TaskPool, RetriesRunAboutOneSecondApartAndFinishOnce) {
    Journal journal;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    DownloadTask task = Task(journal, 4);
    task.retries = 2;
    auto added = Clock::now();
    ASSERT_EQ(pool.AddTask(task), 1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.finished.size() == 1; }));
    auto elapsed = Clock::now() - added;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pool.StopAll();
    EXPECT_EQ(journal.finished.size(), 1u);
    EXPECT_EQ(journal.results[0], static_cast<int>(HttpResult::ConnectFailed));
    // Three attempts with two one-second waits between them.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1900));
    EXPECT_LT(elapsed, std::chrono::seconds(6));
}

TEST(TaskPool, StopAllDuringRetryWaitEndsQuicklyWithoutFinishedAndDeletesTheFile) {
    CTempDir dir;
    std::wstring file = dir.File("partial.bin");
    std::ofstream(std::filesystem::path(file)) << "left over";
    Journal journal;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    DownloadTask task = Task(journal, 5);
    task.retries = 5;
    task.targetPath = file;
    ASSERT_EQ(pool.AddTask(task), 1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.started.size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // inside the first wait
    auto stopping = Clock::now();
    pool.StopAll();
    EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(1));  // 100 ms steps
    EXPECT_TRUE(journal.finished.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file)));
    EXPECT_FALSE(pool.IsStarted());
}

TEST(TaskPool, StopAllReturnsWithinFiveSecondsWhileACallbackDoesNotReturn) {
    // A callback that waits for the user (the upgrade notice) is reached by no stop request.
    // The journal outlives the test: the worker left running still reports into it.
    static Journal journal;
    journal.holdStarted = true;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    ASSERT_EQ(pool.AddTask(Task(journal, 8)), 1);
    ASSERT_TRUE(journal.WaitFor([&] { return journal.started.size() == 1; }));
    auto stopping = Clock::now();
    pool.StopAll();
    EXPECT_LT(Clock::now() - stopping, std::chrono::milliseconds(5500));
    EXPECT_FALSE(pool.IsStarted());
    // Once answered, the worker left running ends without announcing anything.
    journal.Release(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::lock_guard<std::mutex> guard(journal.lock);
    EXPECT_TRUE(journal.finished.empty());
}

// Work a callback does on its worker (the installer's signature fetch) takes that worker's
// stop flag, so stopping the pool ends it too.
struct StopWatch {
    std::atomic<bool> entered{false};
    std::atomic<bool> sawFlag{false};
    std::atomic<bool> sawStop{false};
};

void WaitForTheWorkersStop(std::uintptr_t userData, int, int event, int, std::uintptr_t) {
    if (event != static_cast<int>(TaskEvent::Started)) return;
    auto* watch = reinterpret_cast<StopWatch*>(userData);
    CStopFlag* stop = CurrentWorkerStopFlag();
    watch->sawFlag = stop != nullptr;
    watch->entered = true;
    for (int i = 0; stop && i < 100 && !stop->IsSet(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    watch->sawStop = stop && stop->IsSet();
}

TEST(TaskPool, CallbacksRunWithTheirWorkersStopFlag) {
    EXPECT_EQ(CurrentWorkerStopFlag(), nullptr);  // this thread is no worker
    StopWatch watch;
    CTaskPool pool;
    ASSERT_TRUE(pool.Start());
    DownloadTask task;
    task.url = L"ftp://127.0.0.1/x";
    task.callback = &WaitForTheWorkersStop;
    task.userData = reinterpret_cast<std::uintptr_t>(&watch);
    ASSERT_EQ(pool.AddTask(task), 1);
    ASSERT_TRUE(zemtest::WaitUntil([&] { return watch.entered.load(); }, 10));  // the callback runs
    auto stopping = Clock::now();
    pool.StopAll();
    // Far below the 5 s after which a worker is left running: the callback saw the stop.
    EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(2));
    EXPECT_TRUE(watch.sawFlag);
    EXPECT_TRUE(watch.sawStop);
}

TEST(TaskPool, StopAllOnAPoolNeverStartedReturnsAtOnce) {
    CTaskPool pool;
    Journal journal;
    ASSERT_EQ(pool.AddTask(Task(journal, 1)), 1);  // queued, never run
    auto start = Clock::now();
    pool.StopAll();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(journal.started.empty());
    ASSERT_NE(pool.PopTask(), nullptr);  // still queued: StopAll does not run or drop it
}

TEST(TaskPool, QueuedBeforeStartRunsOnceStartedAndCopiesTheBody) {
    CTaskPool pool;
    Journal journal;
    DownloadTask task = Task(journal, 9);
    const unsigned char form[] = {'a', '=', '1'};
    task.body = std::make_unique<unsigned char[]>(sizeof(form));
    std::copy(form, form + sizeof(form), task.body.get());
    task.bodyLength = sizeof(form);
    ASSERT_EQ(pool.AddTask(task), 1);
    task.body[0] = 'z';  // the caller's record stays its own
    std::unique_ptr<DownloadTask> queued = pool.PopTask();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->bodyLength, 3u);
    EXPECT_EQ(queued->body[0], 'a');
    EXPECT_EQ(queued->kind, 9);
    EXPECT_TRUE(queued->deleteOnFailure);
    ASSERT_EQ(pool.AddTask(*queued), 1);
    ASSERT_TRUE(pool.Start());
    ASSERT_TRUE(journal.WaitFor([&] { return journal.finished.size() == 1; }));
}

TEST(TaskPool, AddTaskFromCallbacksWhileStoppingIsSafe) {
    for (int round = 0; round < 20; ++round) {
        Journal journal;
        CTaskPool pool;
        journal.addOnFinish = &pool;
        ASSERT_TRUE(pool.Start());
        for (int i = 0; i < 6; ++i) pool.AddTask(Task(journal, i));
        std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
        pool.StopAll();
        EXPECT_FALSE(pool.IsStarted());
        std::lock_guard<std::mutex> guard(journal.lock);
        EXPECT_LE(journal.finished.size(), journal.started.size());
    }
}

}  // namespace
