// A thread with a stop flag: the routine runs on it until it sees the flag set.
#pragma once

#include <thread>

#include "net/stop_flag.h"

class CThreadHolder {
public:
    using Routine = void (*)(void* argument);

    CThreadHolder(); // the stop flag starts set; Start clears it
    virtual ~CThreadHolder(); // sets the stop flag and waits for the thread
    CThreadHolder(const CThreadHolder&) = delete;
    CThreadHolder& operator=(const CThreadHolder&) = delete;

    void SetRoutine(Routine routine, void* argument);
    // False when the thread cannot be created (the stop flag is then set again).
    bool Start();
    // Waits for the thread to end; nothing happens when none runs.
    void Join();
    bool IsRunning() const { return thread_.joinable(); }
    CStopFlag& StopFlag() { return stop_; }

private:
    static void Entry(CThreadHolder* holder);

    std::thread thread_;
    CStopFlag stop_;
    Routine routine_ = nullptr;
    void* argument_ = nullptr;
};
