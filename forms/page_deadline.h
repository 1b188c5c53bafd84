// A time limit for a page: once armed, it posts one message to a window when the time is up,
// unless it is disarmed or armed again first. The message's wParam is the arming's number, so
// that a message already on its way when the limit was re-armed can be told for stale.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/win32.h"

class CPageDeadline {
public:
    CPageDeadline() = default;
    ~CPageDeadline() { Disarm(); }
    CPageDeadline(const CPageDeadline&) = delete;
    CPageDeadline& operator=(const CPageDeadline&) = delete;

    // Starts over: message goes to window after milliseconds. Returns the arming's number.
    WPARAM Arm(HWND window, UINT message, uint32_t milliseconds);
    void Disarm();
    // Whether a posted wParam belongs to the arming still in force (and ends it).
    bool TakeExpiry(WPARAM number);

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_cancelled = false;
    WPARAM m_number = 0;
    bool m_armed = false;
};
