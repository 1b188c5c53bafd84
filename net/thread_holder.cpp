/*
 * Runs a routine on a thread and lets a caller wait for its end with a time limit, which
 * std::thread alone cannot do: Entry sets ended_ under endLock_ as its last step, and JoinFor
 * waits for that. SetRoutine belongs before Start, since the thread reads the routine without a
 * lock.
 */
#include "net/thread_holder.h"

#include <system_error>

CThreadHolder::CThreadHolder() { stop_.Set(); }

CThreadHolder::~CThreadHolder() {
    stop_.Set();
    Join();
}

void CThreadHolder::SetRoutine(Routine routine, void* argument) {
    routine_ = routine;
    argument_ = argument;
}

bool CThreadHolder::Start() {
    // A thread that has ended but was not joined is still joinable, so Start then answers true
    // without running the routine again.
    if (thread_.joinable()) return true;
    stop_.Clear();
    {
        std::lock_guard<std::mutex> guard(endLock_);
        ended_ = false;
    }
    try {
        thread_ = std::thread(&CThreadHolder::Entry, this);
    } catch (const std::system_error&) {
        stop_.Set();
        return false;
    }
    return true;
}

void CThreadHolder::Join() {
    if (thread_.joinable()) thread_.join();
}

bool CThreadHolder::JoinFor(std::chrono::milliseconds timeout) {
    if (!thread_.joinable()) return true;
    bool ended;
    {
        std::unique_lock<std::mutex> guard(endLock_);
        ended = endSignal_.wait_for(guard, timeout, [this] { return ended_; });
    }
    // ended_ is set just before Entry returns, so this join has next to nothing left to wait for.
    if (ended)
        thread_.join();
    else
        thread_.detach();
    return ended;
}

void CThreadHolder::Entry(CThreadHolder* holder) {
    if (!holder) return;
    if (holder->routine_) holder->routine_(holder->argument_);
    std::lock_guard<std::mutex> guard(holder->endLock_);
    holder->ended_ = true;
    holder->endSignal_.notify_all();
}
