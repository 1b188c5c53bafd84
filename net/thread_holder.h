// A thread with a stop flag: the routine runs on it until it sees the flag set.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/stop_flag.h"

class CThreadHolder {
public:
    using Routine = void (*)(void* argument);

    CThreadHolder();           // the stop flag starts set; Start clears it
    virtual ~CThreadHolder();  // sets the stop flag and waits for the thread
    CThreadHolder(const CThreadHolder&) = delete;
    CThreadHolder& operator=(const CThreadHolder&) = delete;

    void SetRoutine(Routine routine, void* argument);
    // False when the thread cannot be created (the stop flag is then set again).
    bool Start();
    // Waits for the thread to end; nothing happens when none runs.
    void Join();
    // Waits at most timeout for the thread to end. True when it ended (it is then joined);
    // false when it still runs: it is then detached, and this holder must stay alive for as
    // long as the thread may use it.
    bool JoinFor(std::chrono::milliseconds timeout);
    bool IsRunning() const { return thread_.joinable(); }
    CStopFlag& StopFlag() { return stop_; }

private:
    static void Entry(CThreadHolder* holder);

    std::thread thread_;
    CStopFlag stop_;
    std::mutex endLock_;
    std::condition_variable endSignal_;
    bool ended_ = false;
    Routine routine_ = nullptr;
    void* argument_ = nullptr;
};
