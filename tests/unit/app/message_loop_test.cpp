// The main loop: filters, failed reads, the quit code, messages from other threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/app_module.h"
#include "app/message_loop.h"

namespace {

// Both values lie above WM_USER, so RecordingProc notes them when they are dispatched.
const UINT kConsumed = WM_USER + 10;
const UINT kPassed = WM_USER + 11;

std::vector<UINT> g_dispatched;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Creating and destroying a window sends system messages below WM_USER. Leaving them out lets
    // the tests compare g_dispatched with an exact list.
    if (msg >= WM_USER) g_dispatched.push_back(msg);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeWindow() {
    // Registering the same class name twice in a process fails, so the flag limits it to the first
    // call; later tests reuse the class.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LoopTestClass";
        RegisterClassExW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"LoopTestClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

class CConsumer : public CMessageFilter {
public:
    explicit CConsumer(UINT consumes) : m_consumes(consumes) {}
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Recorded before the decision, so seen also holds the messages this filter consumes.
        seen.push_back(pMsg->message);
        return pMsg->message == m_consumes;
    }
    std::vector<UINT> seen;

private:
    UINT m_consumes;
};

// A loop whose reads fail a given number of times before the real queue is read.
class CFailingLoop : public CMessageLoop {
public:
    explicit CFailingLoop(int failures) : m_failures(failures) {}
    int reads = 0;

protected:
    // Returns -1, the error result of GetMessageW, which a loop must tell apart from the 0 that
    // means WM_QUIT. Once the failures are used up, the base class reads the real queue.
    BOOL GetNextMessage(MSG* pMsg) override {
        ++reads;
        if (m_failures > 0) {
            --m_failures;
            return -1;
        }
        return CMessageLoop::GetNextMessage(pMsg);
    }

private:
    int m_failures;
};

TEST(MessageLoop, ConsumedMessagesAreNeitherTranslatedNorDispatched) {
    g_dispatched.clear();
    HWND hwnd = MakeWindow();
    ASSERT_NE(nullptr, hwnd);
    CConsumer filter(kConsumed);
    CMessageLoop loop;
    loop.AddMessageFilter(&filter);
    PostMessageW(hwnd, kConsumed, 0, 0);
    PostMessageW(hwnd, kPassed, 0, 0);
    // WM_QUIT is delivered only after the posted messages, so Run handles both of them before it
    // returns.
    PostQuitMessage(0);
    EXPECT_EQ(0, loop.Run());
    EXPECT_EQ((std::vector<UINT>{kPassed}), g_dispatched);
    EXPECT_EQ((std::vector<UINT>{kConsumed, kPassed}), filter.seen);
    DestroyWindow(hwnd);
}

TEST(MessageLoop, FiltersAreAskedLastAddedFirst) {
    g_dispatched.clear();
    HWND hwnd = MakeWindow();
    // The first filter consumes only message 0, which is not posted here. Its empty list therefore
    // shows that it was not asked, rather than that it had nothing to consume.
    CConsumer first(0), second(kPassed);
    CMessageLoop loop;
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    PostMessageW(hwnd, kPassed, 0, 0);
    PostQuitMessage(0);
    loop.Run();
    EXPECT_TRUE(first.seen.empty());  // the later filter consumed it before the first was asked
    EXPECT_EQ(1u, second.seen.size());
    EXPECT_TRUE(g_dispatched.empty());
    DestroyWindow(hwnd);
}

TEST(MessageLoop, FailedReadsDoNotEndTheLoopAndTheQuitCodeIsReturned) {
    CFailingLoop loop(3);
    PostQuitMessage(42);
    EXPECT_EQ(42, loop.Run());
    // Three failed reads plus the one that fetches the quit message make four.
    EXPECT_EQ(4, loop.reads);
}

TEST(MessageLoop, MessagesPostedFromAnotherThreadArrive) {
    g_dispatched.clear();
    HWND hwnd = MakeWindow();
    std::thread poster([hwnd] {
        PostMessageW(hwnd, kPassed, 0, 0);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);  // DefWindowProcW destroys the window
    });
    // Joining first means both messages are already queued, in posting order, when the loop
    // starts. kPassed is recorded, then WM_CLOSE destroys the window and IsWindow ends the loop.
    poster.join();
    MSG msg;
    while (IsWindow(hwnd) && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    EXPECT_EQ((std::vector<UINT>{kPassed}), g_dispatched);
}

TEST(AppModule, RunMessageLoopRegistersTheLoopForItsThreadWhileItRuns) {
    CAppModule module;
    module.Init(GetModuleHandleW(nullptr));
    EXPECT_EQ(GetCurrentThreadId(), module.GetMainThreadId());
    // A filter that looks at the module while the loop runs.
    struct CProbe : CMessageFilter {
        CAppModule* module = nullptr;
        CMessageLoop* seen = nullptr;
        BOOL PreTranslateMessage(MSG*) override {
            // Runs inside RunMessageLoop, the only time when the module should know a loop for
            // this thread.
            seen = module->GetMessageLoop();
            return FALSE;
        }
    } probe;
    probe.module = &module;
    HWND hwnd = MakeWindow();
    // The probe needs at least one message before the quit, or its filter would not be called and
    // seen would stay null.
    PostMessageW(hwnd, kPassed, 0, 0);
    PostQuitMessage(5);
    EXPECT_EQ(5, RunMessageLoop(module, &probe));
    EXPECT_NE(nullptr, probe.seen);
    // The loop must be unregistered by the time RunMessageLoop returns; otherwise the module would
    // keep a pointer to a loop that has ended.
    EXPECT_EQ(nullptr, module.GetMessageLoop());
    DestroyWindow(hwnd);
    module.Term();
}

}  // namespace
