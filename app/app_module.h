// The application module: which thread is the main one and which message loop runs on each
// user-interface thread.
#pragma once

#include <map>
#include <mutex>

#include "platform/win32.h"
#include "app/message_loop.h"

class CAppModule {
public:
    // Records the calling thread as the main thread and starts with no loops.
    void Init(HINSTANCE instance);
    void Term();

    HINSTANCE GetInstance() const { return m_hInstance; }
    DWORD GetMainThreadId() const { return m_mainThreadId; }

    bool AddMessageLoop(CMessageLoop* loop);  // for the calling thread
    bool RemoveMessageLoop();                 // the calling thread's entry
    CMessageLoop* GetMessageLoop(DWORD threadId = GetCurrentThreadId()) const;

private:
    HINSTANCE m_hInstance = nullptr;
    DWORD m_mainThreadId = 0;
    mutable std::mutex m_lock;  // guards the map only
    std::map<DWORD, CMessageLoop*> m_loops;
};

// Runs the calling thread's main message loop with the given filter until WM_QUIT and returns
// the quit code: registers the loop with the module, runs it, unregisters it.
int RunMessageLoop(CAppModule& module, CMessageFilter* filter);
