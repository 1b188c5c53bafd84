/*
 * Raises the stop flag, then runs the action under the lock, so the action must not call
 * SetAbortAction.
 */
#include "net/stop_flag.h"

#include <utility>

void CStopFlag::Set() {
    set_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> guard(actionLock_);
    if (action_) action_();
}

void CStopFlag::SetAbortAction(std::function<void()> action) {
    std::lock_guard<std::mutex> guard(actionLock_);
    action_ = std::move(action);
}
