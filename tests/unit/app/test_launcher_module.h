// Makes a freshly constructed application object usable by a test as the entry point would:
// instance, title and class name filled in, the launcher's window class registered once per
// test program.
#pragma once

#include <gtest/gtest.h>

#include <cwchar>

#include "app/global_module.h"
#include "app/launcher_main.h"

inline void PrepareLauncherModule(CGlobalModule& global) {
    global.SetWindowIdentity(GetModuleHandleW(nullptr), L"Zemrath", L"quarneDaskel");
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(global.Instance(), global.WindowClass(), &wc)) {
        ASSERT_NE(0, RegisterLauncherClass(global.Instance(), global.WindowClass()));
    }
}

// Dispatches what is queued until WM_QUIT; returns its code, or -1 when the queue ran dry first.
inline int PumpUntilQuit() {
    MSG msg;
    for (int i = 0; i < 1000; ++i) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return -1;
        if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
        DispatchMessageW(&msg);
    }
    return -1;
}
