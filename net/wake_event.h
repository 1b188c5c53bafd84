// An automatically resetting event: Set wakes one waiter, or the next wait if none waits.
#pragma once

#include <condition_variable>
#include <mutex>

class CWakeEvent {
public:
    void Set();
    // True when the event was set within the time; the event is reset again.
    bool Wait(unsigned timeoutMs);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;
};
