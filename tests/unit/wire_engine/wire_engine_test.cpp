/*
 * Runs CWireScriptedEngine against a loopback HTTP server and checks which events it reports, in
 * what order, and what the server receives. The fixture creates a parent window and an engine,
 * waits for the blank start page and clears the record, so that a test sees only its own
 * navigation. A test then calls Navigate and pumps this thread's messages until the expected event
 * is recorded. Without that pumping the engine's timer could not run and the later events would
 * not come.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "browser/engine_wire_scripted_win32.h"
#include "tests/unit/webbrowser/loopback_http_server.h"
#include "tests/unit/webbrowser/recording_events.h"

namespace {

// Runs the thread's messages (the engine's timer among them) until the condition holds.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // message being handled. The deadline is looked at once a round, and a slow handler can
    // overrun it.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::wstring Url(int port, const wchar_t* path) {
    return L"http://127.0.0.1:" + std::to_wstring(port) + path;
}

// A port nothing listens on: a listener's, after it has gone.
int ClosedPort() {
    int port = 0;
    {
        CLoopbackHttpServer server;
        port = server.Port();
    }
    return port;
}

HWND CreateParent() {
    static bool registered = false;
    // A class name can be registered only once per process, while this runs for every test. A
    // failed registration leaves the flag false and is tried again.
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WireEngineTestTop";
        registered = RegisterClassW(&wc) != 0;
    }
    return CreateWindowExW(0, L"WireEngineTestTop", L"test", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200,
                           200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class WireEngine : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateParent();
        ASSERT_NE(nullptr, parent);
        // Reset by hand because ACancelledOrClosedNavigationRequestsNothing calls SetUp again on
        // the same fixture object.
        events.cancelBeforeNavigate = false;
        events.during = nullptr;
        events.events.clear();
        engine = std::make_unique<CWireScriptedEngine>(&events);
        ASSERT_NE(nullptr, engine->Create(parent, RECT{0, 0, 100, 100}, L"about:blank"));
        // The blank page must have finished first, or its DocumentComplete would be counted as the
        // test's own.
        ASSERT_TRUE(
            PumpUntil([&] { return events.Count(RecordedEvent::DocumentComplete) == 1; }, 5000));
        events.events.clear();
    }
    void TearDown() override {
        // The engine goes before the window it was created in. The parent may be null here, since
        // TearDown also runs after a failed SetUp.
        engine.reset();
        if (parent) DestroyWindow(parent);
        parent = nullptr;
    }
    std::vector<RecordedEvent::Kind> Kinds() const {
        std::vector<RecordedEvent::Kind> kinds;
        for (const RecordedEvent& e : events.events) kinds.push_back(e.kind);
        return kinds;
    }

    HWND parent = nullptr;
    CRecordingEvents events;
    // Declared after events, whose address it is given, so it is also destroyed first.
    std::unique_ptr<CWireScriptedEngine> engine;
};

TEST_F(WireEngine, ALoadIsRequestedAndReportedInTheControlsOrder) {
    CLoopbackHttpServer server;
    const std::wstring url = Url(server.Port(), L"/page?x=1");
    ASSERT_TRUE(engine->Navigate(url, {}, L""));
    // Before-navigate comes inside the call, the rest once the page has arrived.
    ASSERT_EQ(1u, events.events.size());
    ASSERT_TRUE(
        PumpUntil([&] { return events.Count(RecordedEvent::DocumentComplete) == 1; }, 10000));
    using K = RecordedEvent;
    EXPECT_EQ((std::vector<K::Kind>{K::BeforeNavigate, K::NavigateComplete, K::DocumentComplete}),
              Kinds());
    for (const RecordedEvent& e : events.events) EXPECT_EQ(url, e.text);
    // Position 0 means the request line is the very first thing sent, with the query kept.
    EXPECT_EQ(0u, server.Head().find("GET /page?x=1 HTTP/1.1\r\n")) << server.Head();
}

TEST_F(WireEngine, APostCarriesItsBodyAndHeaders) {
    CLoopbackHttpServer server;
    const std::string body = "user=a&pass=b";
    // No method is passed: the load above gives an empty body and is sent as GET, this one gives
    // 13 bytes and must go out as POST.
    ASSERT_TRUE(engine->Navigate(Url(server.Port(), L"/login"),
                                 std::vector<uint8_t>(body.begin(), body.end()),
                                 L"Content-Type: application/x-www-form-urlencoded\r\n"));
    ASSERT_TRUE(
        PumpUntil([&] { return events.Count(RecordedEvent::DocumentComplete) == 1; }, 10000));
    EXPECT_EQ(0u, server.Head().find("POST /login HTTP/1.1\r\n")) << server.Head();
    EXPECT_NE(std::string::npos,
              server.Head().find("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_EQ(body, server.Body());
}

TEST_F(WireEngine, AnUnreachableServerIsANavigationError) {
    const std::wstring url = Url(ClosedPort(), L"/");
    // The call still succeeds; the failed connection is reported later, as an event.
    ASSERT_TRUE(engine->Navigate(url, {}, L""));
    ASSERT_TRUE(PumpUntil([&] { return events.Count(RecordedEvent::NavigateError) == 1; }, 20000));
    using K = RecordedEvent;
    EXPECT_EQ((std::vector<K::Kind>{K::BeforeNavigate, K::NavigateError}), Kinds());
    EXPECT_EQ(url, events.events.back().text);
    // E_ABORT is a failure code too, so the FAILED check alone would accept an aborted load as a
    // connection error.
    EXPECT_NE(E_ABORT, events.events.back().status);
    EXPECT_TRUE(FAILED(events.events.back().status));
    EXPECT_EQ(1, engine->errorPagesShown);  // not cancelled: the engine would show its own page
}

TEST_F(WireEngine, ACancelledOrClosedNavigationRequestsNothing) {
    struct Case {
        const char* what;
        bool cancel;
        bool closeWindow;
    } cases[] = {{"cancelled", true, false}, {"window closed by the handler", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new engine, as one of them destroys the engine's window.
        TearDown();
        SetUp();
        CLoopbackHttpServer server;
        events.cancelBeforeNavigate = c.cancel;
        HWND engineWindow = FindWindowExW(parent, nullptr, L"ZemBrowserHost", nullptr);
        ASSERT_NE(nullptr, engineWindow);
        // The handler runs inside Navigate, during the before-navigate event, so the window is
        // already gone when Navigate continues.
        if (c.closeWindow)
            events.during = [&](const RecordedEvent&) { DestroyWindow(engineWindow); };
        engine->Navigate(Url(server.Port(), L"/never"), {}, L"");
        // The handler refers to engineWindow, a local of this round, and must not outlive it.
        events.during = nullptr;
        // The condition never holds, so this pumps for the full 500 ms and gives an unwanted
        // request time to arrive.
        PumpUntil([] { return false; }, 500);
        EXPECT_FALSE(server.HasRequest());
        // Only the before-navigate event: neither a completion nor an error may follow.
        EXPECT_EQ(1u, events.events.size());
    }
}

}  // namespace
