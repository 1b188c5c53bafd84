// The child window every engine lives in: the view's window. It hands the engine the two
// moments that matter to it, the window gaining focus (the page takes it) and the window
// going away (the engine stops reporting).
#pragma once

#include <string>

#include "platform/win32.h"

class IEngineWindowOwner {
public:
    virtual void OnEngineWindowFocus() = 0;
    virtual void OnEngineWindowDestroy() = 0;

protected:
    ~IEngineWindowOwner() = default;
};

// A visible child of parent at rect (parent client coordinates) with text as its window text.
// Null when the window cannot be created.
HWND CreateEngineWindow(HWND parent, const RECT& rect, const std::wstring& text,
                        IEngineWindowOwner* owner);
// The owner is going away before the window: the window forgets it.
void DetachEngineWindow(HWND hwnd);
