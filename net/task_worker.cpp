/*
 * Ties one pool worker to its thread: the holder calls the static Run with the worker as argument,
 * and Run enters the pool's loop.
 */
#include "net/task_worker.h"

#include "net/task_pool.h"

CTaskWorker::CTaskWorker(CTaskPool& pool) : pool_(pool) { holder_.SetRoutine(&Run, this); }

CTaskWorker::~CTaskWorker() {
    RequestStop();
    Join();
}

bool CTaskWorker::Start() { return holder_.Start(); }

void CTaskWorker::RequestStop() {
    // The flag goes first, so a thread woken by the event already finds it set.
    holder_.StopFlag().Set();
    wake_.Set();
}

void CTaskWorker::Run(void* self) {
    auto* worker = static_cast<CTaskWorker*>(self);
    worker->pool_.WorkerLoop(*worker);
}
