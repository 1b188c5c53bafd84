/*
 * Reads a thread's queue and offers each message to the filters before dispatch; filters are bare
 * pointers and must outlive their stay in the list.
 */
#include "app/message_loop.h"

#include <algorithm>

void CMessageLoop::AddMessageFilter(CMessageFilter* filter) { m_filters.push_back(filter); }

bool CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) {
    auto it = std::find(m_filters.begin(), m_filters.end(), filter);
    if (it == m_filters.end()) return false;
    m_filters.erase(it);
    return true;
}

BOOL CMessageLoop::PreTranslateMessage(MSG* pMsg) {
    // Filters must not be added or removed during this walk, as that invalidates its iterators.
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it)
        if ((*it)->PreTranslateMessage(pMsg)) return TRUE;
    return FALSE;
}

BOOL CMessageLoop::GetNextMessage(MSG* pMsg) { return GetMessageW(pMsg, nullptr, 0, 0); }

int CMessageLoop::Run() {
    MSG msg = {};
    for (;;) {
        BOOL result = GetNextMessage(&msg);
        if (result == -1) continue;  // a failed read is not the end of the loop
        if (result == 0) break;      // WM_QUIT
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // WM_QUIT was also copied into msg, so wParam is the code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
