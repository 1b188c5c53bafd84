// A worker's stop request: a flag read between steps, plus an optional abort action that the
// stopping thread runs so that a transfer blocked in the network ends at once.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class CStopFlag {
public:
    CStopFlag() = default;
    CStopFlag(const CStopFlag&) = delete;
    CStopFlag& operator=(const CStopFlag&) = delete;

    bool IsSet() const { return set_.load(std::memory_order_acquire); }
    // Sets the flag, then runs the abort action if one is registered.
    void Set();
    void Clear() { set_.store(false, std::memory_order_release); }
    // Registers the action run by Set (an empty one removes it). Removing waits for an action
    // that is running, so that the caller may then free what the action touches.
    void SetAbortAction(std::function<void()> action);

private:
    std::atomic<bool> set_{false};
    std::mutex actionLock_;
    std::function<void()> action_;
};
