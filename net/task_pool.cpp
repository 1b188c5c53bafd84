#include "net/task_pool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "net/download_file.h"
#include "net/perform_request.h"
#include "net/task_worker.h"
#include "net/worker_stop.h"

namespace {

constexpr auto kStopWait = std::chrono::milliseconds(5000);
constexpr int kRetryWaitSteps = 10;
constexpr auto kRetryWaitStep = std::chrono::milliseconds(100);

// Workers StopAll gave up on, with their records: never freed under their running threads,
// they stay here (reachable, built on first use and never destroyed) until the process ends.
struct CAbandonedWorkers {
    std::mutex lock;
    std::vector<std::unique_ptr<CTaskWorker>> workers;
};
CAbandonedWorkers& AbandonedWorkers() {
    static auto* abandoned = new CAbandonedWorkers();
    return *abandoned;
}

std::unique_ptr<DownloadTask> CopyTask(const DownloadTask& source) {
    auto task = std::make_unique<DownloadTask>();
    task->url = source.url;
    task->targetPath = source.targetPath;
    task->retries = source.retries;
    task->callback = source.callback;
    task->userData = source.userData;
    task->kind = source.kind;
    task->nameFromUrl = source.nameFromUrl;
    task->deleteOnFailure = source.deleteOnFailure;
    task->uniqueName = source.uniqueName;
    task->maxBytes = source.maxBytes;
    task->cancel = source.cancel;
    task->bodyType = source.bodyType;
    if (source.body && source.bodyLength > 0) {
        task->body = std::make_unique<unsigned char[]>(source.bodyLength);
        std::memcpy(task->body.get(), source.body.get(), source.bodyLength);
        task->bodyLength = source.bodyLength;
    }
    return task;
}

void Notify(const DownloadTask& task, TaskEvent event, int result, std::uintptr_t extra) {
    if (task.callback)
        task.callback(task.userData, task.kind, static_cast<int>(event), result, extra);
}

}  // namespace

CTaskPool::CTaskPool() = default;

CTaskPool::CTaskPool(int workerCount) : workerCount_(workerCount) {}

CTaskPool::~CTaskPool() { StopAll(); }

bool CTaskPool::Start() {
    std::lock_guard<std::mutex> guard(workersLock_);
    if (started_) return true;
    for (int i = 0; i < workerCount_; ++i) {
        auto worker = std::make_unique<CTaskWorker>(*this);
        if (worker->Start()) workers_.push_back(std::move(worker));
    }
    started_ = !workers_.empty();
    return started_;
}

int CTaskPool::AddTask(const DownloadTask& task) {
    std::unique_ptr<DownloadTask> copy;
    try {
        copy = CopyTask(task);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending_.push_back(std::move(copy));
    }
    std::lock_guard<std::mutex> guard(workersLock_);
    for (auto& worker : workers_) worker->Wake();
    return 1;
}

std::unique_ptr<DownloadTask> CTaskPool::PopTask() {
    std::lock_guard<std::mutex> guard(pendingLock_);
    if (pending_.empty()) return nullptr;
    std::unique_ptr<DownloadTask> task = std::move(pending_.front());
    pending_.pop_front();
    return task;
}

void CTaskPool::StopAll() {
    std::list<std::unique_ptr<CTaskWorker>> stopping;
    {
        std::lock_guard<std::mutex> guard(workersLock_);
        stopping.swap(workers_);
        started_ = false;
    }
    // All are told first so that they wind down together; joined without the lock, since a
    // finishing task's callback may still queue work.
    for (auto& worker : stopping) worker->RequestStop();
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    for (auto& worker : stopping) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A worker blocked where no stop reaches it (a network call that its platform does
        // not cancel, or a message box in a callback) keeps its record for the rest of the
        // process: it is never freed under the running thread.
        if (!worker->JoinFor(std::max(left, std::chrono::milliseconds(0)))) {
            CAbandonedWorkers& abandoned = AbandonedWorkers();
            std::lock_guard<std::mutex> guard(abandoned.lock);
            abandoned.workers.push_back(std::move(worker));
        }
    }
}

void CTaskPool::WorkerLoop(CTaskWorker& worker) {
    SetCurrentWorkerStopFlag(&worker.StopFlag());
    while (!worker.IsStopped()) {
        std::unique_ptr<DownloadTask> task = PopTask();
        if (!task) {
            worker.WaitForWork();
            continue;
        }
        RunTask(*task, worker);
    }
}

void CTaskPool::RunTask(DownloadTask& task, CTaskWorker& worker) {
    Notify(task, TaskEvent::Started, 0, 0);
    HttpResult result = HttpResult::Ok;
    // At least one attempt: a negative count must not report an untried task as done.
    const int retries = std::max(task.retries, 0);
    if (!worker.IsStopped()) {
        for (int attempt = 0; attempt <= retries;) {
            result = PerformRequest(task, worker.StopFlag());
            if (result == HttpResult::Ok) break;
            ++attempt;
            if (worker.IsStopped()) break;
            if (attempt <= retries)
                for (int step = 0; step < kRetryWaitSteps && !worker.IsStopped(); ++step)
                    std::this_thread::sleep_for(kRetryWaitStep);
            if (worker.IsStopped()) break;
        }
    }
    if (!worker.IsStopped()) {
        Notify(task, TaskEvent::Finished, static_cast<int>(result),
               reinterpret_cast<std::uintptr_t>(&task));
        if (result == HttpResult::Ok) return;
    }
    if (!task.targetPath.empty() && task.deleteOnFailure) DeleteDownloadedFile(task.targetPath);
}
