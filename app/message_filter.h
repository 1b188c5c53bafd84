// A message filter sees every queued message of a message loop before it is dispatched.
#pragma once

#include "platform/win32.h"

class CMessageFilter {
public:
    // True consumes the message: it is then neither translated nor dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg) = 0;

protected:
    ~CMessageFilter() = default;
};
