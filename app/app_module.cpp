/*
 * Maps thread ids to message loops: a thread adds or removes only its own entry, while a lookup
 * may name any thread.
 */
#include "app/app_module.h"

void CAppModule::Init(HINSTANCE instance) {
    m_hInstance = instance;
    m_mainThreadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(m_lock);
    m_loops.clear();
}

void CAppModule::Term() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_loops.clear();
}

bool CAppModule::AddMessageLoop(CMessageLoop* loop) {
    std::lock_guard<std::mutex> lock(m_lock);
    // An existing entry is kept, so a second loop on the same thread gets false.
    return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

bool CAppModule::RemoveMessageLoop() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_loops.erase(GetCurrentThreadId()) == 1;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_loops.find(threadId);
    return it == m_loops.end() ? nullptr : it->second;
}

int RunMessageLoop(CAppModule& module, CMessageFilter* filter) {
    CMessageLoop loop;
    module.AddMessageLoop(&loop);
    loop.AddMessageFilter(filter);
    int result = loop.Run();
    // The map holds the address of a local, so the entry must go before this returns.
    module.RemoveMessageLoop();
    return result;
}
