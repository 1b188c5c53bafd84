// The background task runner: a first-in first-out queue of download tasks served by two
// worker threads, with retries and start and finish events.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

#include "net/download_task.h"

class CTaskWorker;

class CTaskPool {
public:
    CTaskPool();  // no thread yet
    // A pool with another number of workers (tests: 0 gives a pool no worker can start in).
    explicit CTaskPool(int workerCount);
    ~CTaskPool();  // stops the workers; tasks still queued are discarded
    CTaskPool(const CTaskPool&) = delete;
    CTaskPool& operator=(const CTaskPool&) = delete;

    // Starts the workers; true when at least one runs. A started pool answers true at once.
    bool Start();
    bool IsStarted() const { return started_.load(); }
    // Queues a copy of the task (the caller keeps its record) and wakes every worker.
    // 1, or 0 when the copy cannot be made. Any thread.
    int AddTask(const DownloadTask& task);
    // The oldest queued task, or null.
    std::unique_ptr<DownloadTask> PopTask();
    // Stops and joins every worker, returning within 5 seconds whatever the server or a
    // task's callback does: a worker still busy then is left running, detached, and its
    // record is kept alive for it (it ends at its next stop check, or with the process). A
    // transfer in flight is aborted; a task between attempts ends within 100 ms. Tasks
    // still queued stay queued. Not from a task's callback.
    void StopAll();

    // The loop each worker's thread runs.
    void WorkerLoop(CTaskWorker& worker);

private:
    void RunTask(DownloadTask& task, CTaskWorker& worker);

    std::mutex pendingLock_;
    std::list<std::unique_ptr<DownloadTask>> pending_;
    std::atomic<bool> started_{false};
    int workerCount_ = 2;
    // Guards workers: AddTask may run on a worker (a callback queueing a follow-up) while
    // the user-interface thread stops the pool.
    std::mutex workersLock_;
    std::list<std::unique_ptr<CTaskWorker>> workers_;
};
