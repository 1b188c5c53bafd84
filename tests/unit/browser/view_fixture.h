// A form stand-in for the browser tests: a hidden parent window, a view on the scripted
// engine, and a record of every notification with the view's URL at that moment.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/browser_view.h"
#include "browser/engine_choice.h"
#include "browser/engine_scripted.h"

struct CNote {
    UINT code;
    std::wstring url;  // the view's URL, or the title for WN_TITLE_CHANGE
};

class CTestForm {
public:
    explicit CTestForm(CBrowserView& v) : view(v) {}
    void OnWebNotify(UINT code, WPARAM, LPARAM lParam) {
        if (code == WN_TITLE_CHANGE) {
            notes.push_back({code, reinterpret_cast<const wchar_t*>(lParam)});
        } else {
            EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(&view));
            notes.push_back({code, view.GetUrl()});
        }
        if (react) react(code);
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> out;
        for (const CNote& n : notes) out.push_back(n.code);
        return out;
    }
    CBrowserView& view;
    std::vector<CNote> notes;
    std::function<void(UINT)> react;
};

class CViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseScriptedBrowserEngineForTesting(true);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZemBrowserTestParent";
        if (!GetClassInfoExW(wc.hInstance, wc.lpszClassName, &wc)) RegisterClassExW(&wc);
        parent = CreateWindowExW(0, L"ZemBrowserTestParent", L"form", WS_POPUP, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        if (parent != nullptr) DestroyWindow(parent);
        UseScriptedBrowserEngineForTesting(false);
    }
    // The forms' calling order: create, subscribe, block new windows.
    CScriptedEngine& CreateView() {
        RECT r{10, 20, 310, 220};
        HWND hwnd = view.Create(L"about:blank", r, parent);
        EXPECT_NE(hwnd, nullptr);
        view.notifications.Subscribe(&form, &CTestForm::OnWebNotify);
        view.blockNewWindows = true;
        CScriptedEngine* engine = ScriptedEngineOf(view);
        EXPECT_NE(engine, nullptr);
        return *engine;
    }

    HWND parent = nullptr;
    CBrowserView view;
    CTestForm form{view};
};
