// Queues: what is posted waits for the loop, what is sent runs at once, WM_QUIT comes last
// with its code, and other threads reach a window through its owner thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/unit/platform/test_window.h"

namespace {

// Lies in the WM_USER range, which the system leaves to window classes, so no other traffic is
// mistaken for it.
constexpr UINT kPing = WM_USER + 1;

TEST(Messages, SentRunsAtOncePostedWaitsForTheLoop) {
    TestWindows t;
    HWND w = t.Create(10, 10, 50, 50);
    // Doubling wParam shows that the result travels back on both routes: SendMessageW returns 42
    // for 21, and DispatchMessageW returns 10 for the posted 5.
    t.hook = [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (msg != kPing) return false;
        *r = static_cast<LRESULT>(wParam * 2);
        return true;
    };
    t.ClearLog();
    EXPECT_EQ(SendMessageW(w, kPing, 21, 0), 42);
    ASSERT_EQ(t.Log({kPing}).size(), 1u);
    EXPECT_TRUE(PostMessageW(w, kPing, 5, 0));
    EXPECT_EQ(t.Log({kPing}).size(), 1u);  // not yet delivered
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, w, kPing, kPing, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(DispatchMessageW(&msg), 10);
    EXPECT_EQ(t.Log({kPing}).size(), 2u);
    EXPECT_FALSE(PeekMessageW(&msg, w, kPing, kPing, PM_REMOVE));
}

TEST(Messages, QuitArrivesAfterPostedMessagesWithItsExitCode) {
    TestWindows t;
    HWND w = t.Create(10, 10, 50, 50);
    PostMessageW(w, kPing, 1, 0);
    // The quit request is held back until no posted message is left, so ping 2 still comes out
    // ahead of it although it is posted later.
    PostQuitMessage(7);
    PostMessageW(w, kPing, 2, 0);
    MSG msg;
    std::vector<WPARAM> seen;
    BOOL r;
    // GetMessageW returns 0 for WM_QUIT but -1 on failure, which a plain truth test would take for
    // a message; the assertion below ends the test in that case.
    while ((r = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        ASSERT_NE(r, -1);
        if (msg.message == kPing) seen.push_back(msg.wParam);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2}));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // taken once
}

TEST(Messages, GetMessageOnAnInvalidWindowFailsWithMinusOne) {
    TestWindows t;
    HWND w = t.Create(10, 10, 50, 50);
    DestroyWindow(w);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, w, 0, 0), -1);
    EXPECT_FALSE(PostMessageW(w, kPing, 0, 0));
}

// The worker posts without waiting, then blocks in SendMessageW until the main thread looks at its
// queue. The main thread therefore has to pump before it joins; joining first would leave both
// waiting on each other.
TEST(Messages, OtherThreadsSendThroughTheOwnerThreadAndPostToIt) {
    TestWindows t;
    HWND w = t.Create(10, 10, 50, 50);
    DWORD mainThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    t.hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (msg != kPing) return false;
        ranOn = GetCurrentThreadId();
        *r = static_cast<LRESULT>(wParam + 1);
        return true;
    };
    std::atomic<LRESULT> sent{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        PostMessageW(w, kPing, 100, 0);
        sent = SendMessageW(w, kPing, 41, 0);
        done = true;
    });
    MSG msg;
    int posted = 0;
    for (int i = 0; i < 2000 && !(done && posted == 1); ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Only the posted ping is handed out by PeekMessageW. The sent one runs the window
            // procedure inside that call and is never returned here, so its evidence is the 41 + 1
            // = 42 in sent.
            if (msg.message == kPing && msg.wParam == 100) ++posted;
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(sent.load(), 42);
    EXPECT_EQ(ranOn.load(), mainThread);
    EXPECT_EQ(posted, 1);
}

TEST(Messages, ThreadMessagesArriveWithoutAWindow) {
    TestWindows t;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread has a queue
    // Taken outside the lambda, where the same call would name the worker thread instead.
    DWORD id = GetCurrentThreadId();
    // Joining before the peek guarantees that the message is already queued, so one look is
    // enough.
    std::thread([id] { PostThreadMessageW(id, WM_APP + 3, 9, 10); }).join();
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_EQ(msg.lParam, 10);
}

}  // namespace
