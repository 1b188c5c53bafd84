// One thread's message queue: posted messages, input messages, calls sent from other threads
// and the quit request. Created the first time a thread uses a message function.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/posix/win32_message.h"

// A call made from another thread that must run on the queue's thread (a sent message, a
// marshalled message box); the caller waits for `done`.
struct CCrossThreadCall {
    std::function<LRESULT()> work;
    LRESULT result = 0;
    bool done = false;
    bool abandoned = false;  // the queue's thread ended before running it
};

class CMessageQueue {
public:
    explicit CMessageQueue(DWORD thread) : thread_(thread) {}

    // The queue of the calling thread (created on first use) and of another thread (or null).
    static CMessageQueue& Current();
    static std::shared_ptr<CMessageQueue> OfThread(DWORD thread);

    DWORD Thread() const { return thread_; }
    void Post(const MSG& msg);
    void PostInput(const MSG& msg);  // consecutive mouse moves to one window are merged
    void Quit(int code);
    // Runs `work` on this queue's thread and waits for its result. The calling thread keeps
    // serving calls sent to it meanwhile, so two threads sending to each other do not block.
    LRESULT CallOnThread(std::function<LRESULT()> work);
    // Runs the calls other threads have sent; returns whether any ran.
    bool RunSentCalls();
    // Takes the next posted, quit or input message matching the filter.
    bool Take(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove);
    bool HasWork();
    // Blocks until something arrives or the time (ms, -1 forever) passes.
    void Wait(int timeoutMs);
    void Notify();

    std::mutex mutex;
    bool inSentCall = false;

private:
    bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi);
    DWORD thread_;
    std::condition_variable cv_;
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    std::deque<std::shared_ptr<CCrossThreadCall>> calls_;
    bool quit_ = false;
    int quitCode_ = 0;
};

// A queued message as the system stamps it: the time and the cursor position now.
MSG ZemMakeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
