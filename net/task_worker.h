// One worker thread of a task pool, with its stop flag and its wake-up event.
#pragma once

#include "net/thread_holder.h"
#include "net/wake_event.h"

class CTaskPool;

class CTaskWorker {
public:
    explicit CTaskWorker(CTaskPool& pool);
    ~CTaskWorker();
    CTaskWorker(const CTaskWorker&) = delete;
    CTaskWorker& operator=(const CTaskWorker&) = delete;

    // Starts the thread running the pool's worker loop for this worker.
    bool Start();
    // Sets the stop flag (which also aborts a transfer in flight) and wakes the thread.
    void RequestStop();
    void Join() { holder_.Join(); }
    // See CThreadHolder::JoinFor: false leaves the thread running, detached.
    bool JoinFor(std::chrono::milliseconds timeout) { return holder_.JoinFor(timeout); }

    void Wake() { wake_.Set(); }
    // Sleeps until Wake or RequestStop: an idle worker does not wake on its own.
    void WaitForWork() { wake_.Wait(); }
    CStopFlag& StopFlag() { return holder_.StopFlag(); }
    bool IsStopped() { return holder_.StopFlag().IsSet(); }

private:
    static void Run(void* self);

    CThreadHolder holder_;
    CTaskPool& pool_;
    CWakeEvent wake_;
};
