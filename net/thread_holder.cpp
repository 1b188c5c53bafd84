#include "net/thread_holder.h"

#include <system_error>

CThreadHolder::CThreadHolder() { stop_.Set(); }

CThreadHolder::~CThreadHolder() {
    stop_.Set();
    Join();
}

void CThreadHolder::SetRoutine(Routine routine, void* argument) {
    routine_ = routine;
    argument_ = argument;
}

bool CThreadHolder::Start() {
    if (thread_.joinable()) return true;
    stop_.Clear();
    try {
        thread_ = std::thread(&CThreadHolder::Entry, this);
    } catch (const std::system_error&) {
        stop_.Set();
        return false;
    }
    return true;
}

void CThreadHolder::Join() {
    if (thread_.joinable()) thread_.join();
}

void CThreadHolder::Entry(CThreadHolder* holder) {
    if (holder && holder->routine_) holder->routine_(holder->argument_);
}
