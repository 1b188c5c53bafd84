// Runs the blocking WinINet calls of one transfer on a thread of their own, so that the
// worker can give up on a call that does not return: Windows ends a blocked call when its
// request handle is closed, but not every WinINet does (Wine's keeps waiting on the socket
// for as long as the server trickles bytes). A call given up on keeps running on its
// thread, which then owns everything the call touches, and ends with the call.
#pragma once

#include <functional>
#include <memory>

class CWininetCallRunner {
public:
    CWininetCallRunner();
    ~CWininetCallRunner();  // joins the thread, or leaves it to end on its own after GiveUp
    CWininetCallRunner(const CWininetCallRunner&) = delete;
    CWininetCallRunner& operator=(const CWininetCallRunner&) = delete;

    // Runs call on the runner's thread, polling giveUp every 100 ms while it runs. False
    // when giveUp answered true first: the call is then left running, and the runner is
    // finished (every later Run answers false at once).
    bool Run(std::function<void()> call, const std::function<bool()>& giveUp);
    // False once a call was given up on.
    bool Usable() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
