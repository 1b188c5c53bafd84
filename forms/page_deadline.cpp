#include "forms/page_deadline.h"

#include <chrono>

WPARAM CPageDeadline::Arm(HWND window, UINT message, uint32_t milliseconds) {
    Disarm();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = false;
    m_armed = true;
    const WPARAM number = ++m_number;
    // The wait is a thread's, not the window's: the message loop stays free and the Linux
    // subset needs no timers for it.
    m_thread = std::thread([this, window, message, milliseconds, number] {
        std::unique_lock<std::mutex> wait(m_mutex);
        if (m_wake.wait_for(wait, std::chrono::milliseconds(milliseconds),
                            [this] { return m_cancelled; }))
            return;
        PostMessageW(window, message, number, 0);
    });
    return number;
}

void CPageDeadline::Disarm() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_armed = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool CPageDeadline::TakeExpiry(WPARAM number) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_armed || number != m_number) return false;
    m_armed = false;
    return true;
}
