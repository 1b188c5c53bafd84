// The message loop of one thread, with its filters.
#pragma once

#include <vector>

#include "platform/win32.h"
#include "app/message_filter.h"

class CMessageLoop {
public:
    CMessageLoop() = default;
    virtual ~CMessageLoop() = default;
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    void AddMessageFilter(CMessageFilter* filter);
    bool RemoveMessageFilter(CMessageFilter* filter);

    // Runs until WM_QUIT and returns its wParam. A failed GetMessageW (-1) is skipped.
    int Run();

    // Asks the filters, last added first; true when one consumed the message.
    BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // The message source; GetMessageW on every thread's own queue.
    virtual BOOL GetNextMessage(MSG* pMsg);

private:
    std::vector<CMessageFilter*> m_filters;
};
