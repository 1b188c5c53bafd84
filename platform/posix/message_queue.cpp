/*
 * Carries messages and calls between threads through one queue per thread, found by thread id in a
 * shared registry. Posting, input and quit requests change the queue under its mutex and then wake
 * its thread, which collects them with Take. A call from another thread takes a separate path:
 * CallOnThread queues it and waits, while the receiving thread runs it in RunSentCalls and stores
 * the result. The receiving thread therefore has to keep calling RunSentCalls, or its senders stay
 * blocked.
 */
#include "platform/posix/message_queue.h"

#include <chrono>
#include <map>

#include "platform/posix/backend.h"
#include "platform/posix/window_manager.h"

namespace {

// The queues of all threads by thread id. Built on first use and never destroyed: worker
// threads end (and unregister here) while the application's static objects are destroyed,
// which may be after this file's own statics would have gone.
struct CQueueRegistry {
    std::mutex mutex;
    // The pointers are weak so that the registry does not prolong a queue's life. The owner is the
    // thread's CQueueHolder, and OfThread gives null once the queue has gone.
    std::map<DWORD, std::weak_ptr<CMessageQueue>> queues;
};

CQueueRegistry& Registry() {
    static CQueueRegistry* registry = new CQueueRegistry;
    return *registry;
}

// Keeps the thread's queue alive for the thread's life and unregisters it at thread exit.
struct CQueueHolder {
    std::shared_ptr<CMessageQueue> queue;
    ~CQueueHolder() {
        if (!queue) return;
        std::lock_guard<std::mutex> guard(Registry().mutex);
        Registry().queues.erase(queue->Thread());
    }
};

}  // namespace

CMessageQueue& CMessageQueue::Current() {
    thread_local CQueueHolder holder;
    if (!holder.queue) {
        holder.queue = std::make_shared<CMessageQueue>(GetCurrentThreadId());
        std::lock_guard<std::mutex> guard(Registry().mutex);
        Registry().queues[holder.queue->Thread()] = holder.queue;
    }
    return *holder.queue;
}

std::shared_ptr<CMessageQueue> CMessageQueue::OfThread(DWORD thread) {
    std::lock_guard<std::mutex> guard(Registry().mutex);
    auto it = Registry().queues.find(thread);
    return it == Registry().queues.end() ? nullptr : it->second.lock();
}

// The thread may be asleep in Wait or inside the backend, so both are woken. Callers release the
// mutex first, so the woken thread can take it at once.
void CMessageQueue::Notify() {
    cv_.notify_all();
    Backend().Wake();
}

void CMessageQueue::Post(const MSG& msg) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        posted_.push_back(msg);
    }
    Notify();
}

void CMessageQueue::PostInput(const MSG& msg) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Only the last entry is compared, which keeps moves in order with other input: move,
        // click, move stays three messages, while move, move becomes one with the newest position
        // and time.
        if (msg.message == WM_MOUSEMOVE && !input_.empty() &&
            input_.back().message == WM_MOUSEMOVE && input_.back().hwnd == msg.hwnd) {
            input_.back() = msg;
        } else {
            input_.push_back(msg);
        }
    }
    Notify();
}

void CMessageQueue::Quit(int code) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Quitting is a flag rather than a queued message, so an exit code of 0 still counts, and
        // a second request before retrieval just replaces the code.
        quit_ = true;
        quitCode_ = code;
    }
    Notify();
}

LRESULT CMessageQueue::CallOnThread(std::function<LRESULT()> work) {
    // Both threads share ownership of the call, so it lives until the later of them has finished
    // with it.
    auto call = std::make_shared<CCrossThreadCall>();
    call->work = std::move(work);
    {
        std::lock_guard<std::mutex> guard(mutex);
        calls_.push_back(call);
    }
    Notify();
    CMessageQueue& mine = Current();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (call->done || call->abandoned) break;
        }
        mine.RunSentCalls();
        // Completion is signalled on the target queue, not on the one waited on here, so the 5 ms
        // limit is what brings the loop back to check `done`.
        mine.Wait(5);
    }
    // This read needs no lock: `result` was written before `done` under the mutex, and `done` was
    // seen under the same mutex.
    return call->result;
}

bool CMessageQueue::RunSentCalls() {
    bool ran = false;
    for (;;) {
        std::shared_ptr<CCrossThreadCall> call;
        {
            // The lock covers only taking the call out. The work runs without it, because a window
            // procedure may post to this same queue and the mutex is not recursive.
            std::lock_guard<std::mutex> guard(mutex);
            if (calls_.empty()) break;
            call = calls_.front();
            calls_.pop_front();
        }
        // The work can lead back into this function through a nested send or message loop.
        // Restoring the earlier value keeps the inner run from clearing the flag for the outer
        // one.
        bool was = inSentCall;
        inSentCall = true;
        LRESULT result = call->work();
        inSentCall = was;
        {
            std::lock_guard<std::mutex> guard(mutex);
            call->result = result;
            call->done = true;
        }
        cv_.notify_all();
        ran = true;
    }
    return ran;
}

bool CMessageQueue::Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (lo != 0 || hi != 0) {
        if (m.message < lo || m.message > hi) return false;
    }
    // Null accepts messages for any window, and -1 accepts only those without one. A real window
    // also accepts messages for its children.
    if (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1)) {
        return hwnd == nullptr || m.hwnd == nullptr;
    }
    return m.hwnd == hwnd || IsChild(hwnd, m.hwnd);
}

bool CMessageQueue::Take(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    std::lock_guard<std::mutex> guard(mutex);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!Matches(*it, hwnd, lo, hi)) continue;
        *out = *it;
        if (remove) posted_.erase(it);
        return true;
    }
    // The quit request is reported only when no posted message matches, so messages posted earlier
    // are still delivered. It ignores the window filter but respects the message range.
    if (quit_ && ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(quitCode_);
        out->time = GetTickCount();
        if (remove) quit_ = false;
        return true;
    }
    for (auto it = input_.begin(); it != input_.end(); ++it) {
        if (!Matches(*it, hwnd, lo, hi)) continue;
        *out = *it;
        if (remove) input_.erase(it);
        return true;
    }
    return false;
}

bool CMessageQueue::HasWork() {
    std::lock_guard<std::mutex> guard(mutex);
    return !posted_.empty() || !input_.empty() || !calls_.empty() || quit_;
}

void CMessageQueue::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> guard(mutex);
    // The condition is tested before sleeping and after each wake, so something queued just before
    // the wait is not missed and a stray wake does not end it.
    auto ready = [&] { return !posted_.empty() || !input_.empty() || !calls_.empty() || quit_; };
    if (timeoutMs < 0) {
        cv_.wait(guard, ready);
    } else {
        cv_.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
    }
}
