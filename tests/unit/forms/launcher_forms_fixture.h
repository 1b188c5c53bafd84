// The launcher's login and backdrop forms prepared as a normal start prepares them, with the
// page played by the scripted browser engine and the message queue pumped as the main loop
// pumps it (the application's filter first). The launcher flow and login marker tests build
// on it.
#pragma once

#include <gtest/gtest.h>

#include "app/global_module.h"
#include "browser/engine_choice.h"
#include "browser/engine_scripted.h"
#include "forms/form_back.h"
#include "tests/common/skin_geometry.h"
#include "tests/unit/app/test_launcher_module.h"
#include "tests/unit/platform/test_desktop.h"

class CLauncherFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDesktopInit();
        UseScriptedBrowserEngineForTesting(true);
        PrepareLauncherModule(global);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        global.FormLogin().SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(global.FormLogin().Init());
        ShowOffscreen(global.FormLogin(), global);
        global.FormBack().SetRect(RECT{0, 0, skin::kPairWidth, skin::kPairHeight});
        ASSERT_TRUE(global.FormBack().Init());
        ShowOffscreen(global.FormBack(), global);
        page = ScriptedEngineOf(global.FormLogin().m_view);
        ASSERT_NE(nullptr, page);
    }
    void TearDown() override {
        for (HWND hwnd : {global.FormBack().GetHwnd(), global.FormLogin().GetHwnd()})
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        Drain();
        UseScriptedBrowserEngineForTesting(false);
    }
    // Dispatches what is queued, as the main loop would (the filter first).
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (!global.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    // Throws away what is queued.
    void Drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    CGlobalModule global;
    CScriptedEngine* page = nullptr;
    RECT work = {};
};
