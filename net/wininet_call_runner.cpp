#include "net/wininet_call_runner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct CWininetCallRunner::State {
    std::mutex lock;
    std::condition_variable signal;
    std::function<void()> call;
    bool pending = false;  // a call waits or runs
    bool quit = false;
    bool abandoned = false;
    std::thread thread;
};

CWininetCallRunner::CWininetCallRunner() : state_(std::make_shared<State>()) {
    // The thread holds its own reference to the State and none to the runner, so the lock and the
    // signal outlive a runner destroyed during a call.
    std::shared_ptr<State> state = state_;
    state->thread = std::thread([state] {
        std::unique_lock<std::mutex> guard(state->lock);
        while (true) {
            state->signal.wait(guard, [&] { return state->pending || state->quit; });
            if (!state->pending) return;
            std::function<void()> call = std::move(state->call);
            guard.unlock();
            call();
            guard.lock();
            state->pending = false;
            state->signal.notify_all();
            if (state->quit) return;
        }
    });
}

CWininetCallRunner::~CWininetCallRunner() {
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->quit = true;
    }
    state_->signal.notify_all();
    if (state_->abandoned)
        state_->thread.detach();
    else
        state_->thread.join();
}

bool CWininetCallRunner::Usable() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return !state_->abandoned;
}

bool CWininetCallRunner::Run(std::function<void()> call, const std::function<bool()>& giveUp) {
    std::unique_lock<std::mutex> guard(state_->lock);
    if (state_->abandoned) return false;
    state_->call = std::move(call);
    state_->pending = true;
    state_->signal.notify_all();
    while (!state_->signal.wait_for(guard, std::chrono::milliseconds(100),
                                    [&] { return !state_->pending; })) {
        guard.unlock();
        const bool stop = giveUp();
        guard.lock();
        if (stop && state_->pending) {
            state_->abandoned = true;
            return false;
        }
    }
    return true;
}
