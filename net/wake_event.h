// An automatically resetting event: Set wakes one waiter, or the next wait if none waits.
#pragma once

#include <condition_variable>
#include <mutex>

class CWakeEvent {
public:
    void Set();
    // Blocks until the event is set (at once when it already is); the event is reset again.
    void Wait();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;
};
