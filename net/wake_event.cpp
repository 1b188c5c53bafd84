/*
 * Keeps the signal in a flag under the lock, so a Set before the wait is not lost and several Sets
 * before one wait count once.
 */
#include "net/wake_event.h"

#include <chrono>

void CWakeEvent::Set() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        signalled_ = true;
    }
    changed_.notify_one();
}

bool CWakeEvent::Wait(unsigned timeoutMs) {
    std::unique_lock<std::mutex> guard(lock_);
    bool woken = changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                   [this] { return signalled_; });
    signalled_ = false;
    return woken;
}
