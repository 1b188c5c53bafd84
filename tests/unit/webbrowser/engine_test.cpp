// The engine with the real control in a real window. The control here has no HTML engine, so a
// navigation shows as before-navigate followed by a navigation error; everything past that
// (completed documents, their UI handler, scroll bars, focus) is covered by the synthetic tests
// of the sink and the handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <wrl/client.h>

#include "browser/browser_view.h"
#include "browser/engine_webbrowser_win32.h"
#include "browser/webbrowser_event_sink_win32.h"
#include "tests/unit/webbrowser/loopback_http_server.h"
#include "tests/unit/webbrowser/recording_events.h"

namespace {

const wchar_t kUnreachable[] = L"http://127.0.0.1:1/x";

LRESULT CALLBACK TopLevelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateTopLevel() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = TopLevelProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WebBrowserTestTop";
        registered = RegisterClassW(&wc) != 0;
    }
    return CreateWindowExW(0, L"WebBrowserTestTop", L"test",
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 640, 480,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Pumps the thread's messages until done() holds or the time is up; true when done() held.
template <class Done>
bool PumpUntil(Done done, int milliseconds = 5000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// Pumps for a fixed time: for checking that something does not happen.
void PumpFor(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

class WebBrowserEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        top = CreateTopLevel();
        ASSERT_NE(top, nullptr);
        engine = std::make_unique<CWebBrowserEngine>(&events);
    }
    void TearDown() override {
        engine.reset();
        if (top && IsWindow(top)) DestroyWindow(top);
        PumpFor(50);
        OleUninitialize();
    }

    HWND CreateEngine(CWebBrowserEngine& e, const std::wstring& url = L"about:blank") {
        const RECT rect = {20, 30, 420, 330};
        return e.Create(top, rect, url);
    }

    // Creates the engine on the blank page and lets that first navigation settle, so that the
    // test sees only the events of its own navigations.
    HWND CreateSettled() {
        HWND child = CreateEngine(*engine);
        if (child) {
            WaitFor(RecordedEvent::BeforeNavigate);
            PumpFor(200);
        }
        events.events.clear();
        return child;
    }

    bool WaitFor(RecordedEvent::Kind kind, size_t count = 1) {
        return PumpUntil([&] { return events.Count(kind) >= count; });
    }

    const RecordedEvent* Last(RecordedEvent::Kind kind) const {
        for (auto it = events.events.rbegin(); it != events.events.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    HWND top = nullptr;
    CRecordingEvents events;
    std::unique_ptr<CWebBrowserEngine> engine;
};

TEST_F(WebBrowserEngineTest, CreatesAChildWindowWithTheControlAtTheRectangle) {
    HWND child = CreateEngine(*engine);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(engine->HasControl());
    EXPECT_EQ(GetParent(child), top);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_NE(engine->TopFrame(), nullptr);
    // The control's own window lives inside the host and follows its size.
    EXPECT_NE(GetWindow(child, GW_CHILD), nullptr);
    SetWindowPos(child, nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    HWND inner = GetWindow(child, GW_CHILD);
    ASSERT_NE(inner, nullptr);
    RECT ir;
    GetWindowRect(inner, &ir);
    EXPECT_EQ(ir.right - ir.left, 200);
    EXPECT_EQ(ir.bottom - ir.top, 100);
}

// (Wine's control keeps no drop-target property, so SetDropTarget cannot be observed here.)
TEST_F(WebBrowserEngineTest, SilenceComesWithNavigationAndStaysAsTheViewSetIt) {
    ASSERT_NE(CreateSettled(), nullptr);
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    ASSERT_EQ(static_cast<IDispatch*>(const_cast<void*>(engine->TopFrame()))
                  ->QueryInterface(IID_PPV_ARGS(&browser)),
              S_OK);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(browser->get_Silent(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    // A view that lets the browser speak keeps it so across navigations.
    engine->SetSilent(false);
    events.cancelBeforeNavigate = true;
    engine->Navigate(kUnreachable, {}, L"");
    browser->get_Silent(&value);
    EXPECT_EQ(value, VARIANT_FALSE);
    engine->SetSilent(true);
    browser->get_Silent(&value);
    EXPECT_EQ(value, VARIANT_TRUE);
}

TEST_F(WebBrowserEngineTest, CreateStartsLoadingTheUrlThroughTheEvents) {
    ASSERT_NE(CreateEngine(*engine, kUnreachable), nullptr);
    ASSERT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
    EXPECT_EQ(Last(RecordedEvent::BeforeNavigate)->text, kUnreachable);
}

TEST_F(WebBrowserEngineTest, GetReportsBeforeNavigateOfTheTopFrameThenTheError) {
    ASSERT_NE(CreateSettled(), nullptr);
    ASSERT_TRUE(engine->Navigate(kUnreachable, {}, L""));
    ASSERT_TRUE(WaitFor(RecordedEvent::NavigateError));
    const RecordedEvent* before = Last(RecordedEvent::BeforeNavigate);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->text, kUnreachable);
    EXPECT_EQ(before->frame, engine->TopFrame());
    EXPECT_TRUE(engine->LastPostData().empty());
    const RecordedEvent* error = Last(RecordedEvent::NavigateError);
    EXPECT_EQ(error->text, kUnreachable);
    EXPECT_EQ(error->frame, engine->TopFrame());
    EXPECT_TRUE(FAILED(error->status));
    EXPECT_NE(error->status, E_ABORT);
    // Order: the veto point comes first.
    EXPECT_EQ(events.events.front().kind, RecordedEvent::BeforeNavigate);
}

TEST_F(WebBrowserEngineTest, CancelledBeforeNavigateStopsTheNavigation) {
    ASSERT_NE(CreateSettled(), nullptr);
    events.cancelBeforeNavigate = true;
    engine->Navigate(kUnreachable, {}, L"");
    ASSERT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
    PumpFor(1500);
    EXPECT_EQ(events.Count(RecordedEvent::NavigateError), 0u);
    EXPECT_EQ(events.Count(RecordedEvent::NavigateComplete), 0u);
}

TEST_F(WebBrowserEngineTest, PostCarriesExactlyTheBytesAndTheHeaders) {
    ASSERT_NE(CreateSettled(), nullptr);
    events.cancelBeforeNavigate = true;  // nothing needs to go out
    const std::vector<uint8_t> body = {'a', '=', '1', 0, '&', 'b', '=', 0xFF, '2'};
    const std::wstring headers = L"Content-Type: application/x-www-form-urlencoded\r\n";
    EXPECT_TRUE(engine->Navigate(L"http://127.0.0.1:1/post", body, headers));
    ASSERT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
    EXPECT_EQ(Last(RecordedEvent::BeforeNavigate)->text, L"http://127.0.0.1:1/post");
    EXPECT_EQ(engine->LastHeaders(), headers);
    // Wine's control hands its event a body of the right length but fills it from the wrong
    // buffer, so only the length can be checked there; what goes on the wire is checked by the
    // server test below.
    EXPECT_EQ(engine->LastPostData().size(), body.size());
    if (!RunningUnderWine()) {
        EXPECT_EQ(engine->LastPostData(), body);
    }

    // A GET afterwards carries neither.
    events.events.clear();
    engine->Navigate(kUnreachable, {}, L"");
    ASSERT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
    EXPECT_TRUE(engine->LastPostData().empty());
    EXPECT_TRUE(engine->LastHeaders().empty());
}

TEST_F(WebBrowserEngineTest, PostSendsExactlyTheBytesAndTheHeadersOnTheWire) {
    CLoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(CreateSettled(), nullptr);
    static const char raw[] = "user=a%20b&pass=\x01\x00\xFF&x=1";
    const std::string body(raw, sizeof(raw) - 1);  // the zero byte is part of the body
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/login";
    EXPECT_TRUE(
        engine->Navigate(url, bytes, L"Content-Type: application/x-www-form-urlencoded\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return server.HasRequest(); }));
    const std::string head = server.Head();
    EXPECT_EQ(head.rfind("POST /login ", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find("\r\nContent-Length: 23\r\n"), std::string::npos) << head;
    EXPECT_EQ(server.Body(), body);
}

TEST_F(WebBrowserEngineTest, GetSendsAPlainRequestWithoutABody) {
    CLoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(CreateSettled(), nullptr);
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/page?q=1";
    EXPECT_TRUE(engine->Navigate(url, {}, L""));
    ASSERT_TRUE(PumpUntil([&] { return server.HasRequest(); }));
    EXPECT_EQ(server.Head().rfind("GET /page?q=1 ", 0), 0u) << server.Head();
    EXPECT_EQ(server.Head().find("Content-Type:"), std::string::npos) << server.Head();
    EXPECT_EQ(server.Body(), "");
}

TEST_F(WebBrowserEngineTest, NavigateErrorCancelIsAcceptedAndNothingFollows) {
    ASSERT_NE(CreateSettled(), nullptr);
    events.cancelNavigateError = true;
    engine->Navigate(kUnreachable, {}, L"");
    ASSERT_TRUE(WaitFor(RecordedEvent::NavigateError));
    PumpFor(500);
    EXPECT_EQ(events.Count(RecordedEvent::NavigateError), 1u);
    EXPECT_EQ(events.Count(RecordedEvent::NavigateComplete), 0u);
    EXPECT_EQ(events.Count(RecordedEvent::DocumentComplete), 0u);
}

TEST_F(WebBrowserEngineTest, DocumentOperationsWithoutADocumentDoNothing) {
    ASSERT_NE(CreateEngine(*engine), nullptr);
    engine->HideScrollBars(engine->TopFrame());
    engine->HideScrollBars(nullptr);
    int unrelated = 0;
    engine->HideScrollBars(&unrelated);  // not a frame of this control: never dereferenced
    engine->FocusDocument();
    SetFocus(GetWindow(top, GW_CHILD));
    engine->Refresh();
    engine->SetSilent(true);
    engine->SetDropTarget(false);
    engine->SetHostLook(BrowserHostLook{false});
    MSG msg = {};
    msg.hwnd = GetWindow(top, GW_CHILD);
    msg.message = WM_KEYDOWN;
    msg.wParam = 'A';
    engine->TranslateAccelerator(&msg);
    EXPECT_EQ(engine->TranslateAccelerator(nullptr), 0);
    PumpFor(200);
    EXPECT_TRUE(engine->HasControl());
    // Still navigates afterwards.
    events.events.clear();
    EXPECT_TRUE(engine->Navigate(kUnreachable, {}, L""));
    EXPECT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
}

TEST_F(WebBrowserEngineTest, TwoEnginesInOneWindowKeepTheirEventsApart) {
    CRecordingEvents otherEvents;
    CWebBrowserEngine other(&otherEvents);
    HWND first = CreateEngine(*engine);
    const RECT rect = {0, 340, 300, 440};
    HWND second = other.Create(top, rect, L"about:blank");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(other.HasControl());
    EXPECT_NE(other.TopFrame(), engine->TopFrame());
    PumpFor(200);
    events.events.clear();
    otherEvents.events.clear();

    other.Navigate(L"http://127.0.0.1:1/second", {}, L"");
    ASSERT_TRUE(PumpUntil([&] { return otherEvents.Count(RecordedEvent::NavigateError) >= 1; }));
    EXPECT_EQ(otherEvents.events.front().text, L"http://127.0.0.1:1/second");
    EXPECT_EQ(otherEvents.events.front().frame, other.TopFrame());
    EXPECT_TRUE(events.events.empty());
}

TEST_F(WebBrowserEngineTest, DestroyingTheParentDisconnectsTheEngine) {
    HWND child = CreateEngine(*engine);
    ASSERT_NE(child, nullptr);
    engine->Navigate(kUnreachable, {}, L"");
    DestroyWindow(top);
    top = nullptr;
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(engine->HasControl());
    EXPECT_EQ(engine->TopFrame(), nullptr);
    events.events.clear();
    PumpFor(1000);
    // No event reaches the view from a control that is gone, and the engine refuses work.
    EXPECT_TRUE(events.events.empty());
    EXPECT_FALSE(engine->Navigate(kUnreachable, {}, L""));
    engine->Refresh();
    engine->FocusDocument();
    engine->HideScrollBars(nullptr);
    EXPECT_EQ(engine->TranslateAccelerator(nullptr), 0);
}

TEST_F(WebBrowserEngineTest, TheControlLetsGoOfTheSinkWhenTheWindowGoes) {
    CRecordingEvents hostEvents;
    CWebBrowserEventSink* sink = new CWebBrowserEventSink(&hostEvents);
    {
        CWebBrowserHostWindow host;
        const RECT rect = {0, 0, 200, 100};
        ASSERT_NE(host.Create(top, rect, L"", sink), nullptr);
        ASSERT_NE(host.Browser(), nullptr);
        EXPECT_GT(sink->AddRef(), 2u);  // the connection holds it
        sink->Release();
        DestroyWindow(top);
        top = nullptr;
        EXPECT_EQ(host.Window(), nullptr);
        EXPECT_EQ(host.Browser(), nullptr);
    }
    PumpFor(200);
    EXPECT_EQ(sink->AddRef(), 2u);  // only ours again
    sink->Release();
    sink->Detach();
    EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(WebBrowserEngineTest, DestroyingTheEngineFirstRemovesItsWindow) {
    HWND child = CreateEngine(*engine, kUnreachable);
    ASSERT_NE(child, nullptr);
    engine.reset();
    EXPECT_FALSE(IsWindow(child));
    PumpFor(500);  // late messages of the control must find nothing freed
    EXPECT_TRUE(IsWindow(top));
}

TEST_F(WebBrowserEngineTest, AViewClosingItsFormInsideAnEventIsSafe) {
    ASSERT_NE(CreateSettled(), nullptr);
    events.during = [&](const RecordedEvent& e) {
        if (e.kind == RecordedEvent::BeforeNavigate && top) {
            DestroyWindow(top);
            top = nullptr;
        }
    };
    engine->Navigate(kUnreachable, {}, L"");
    ASSERT_TRUE(WaitFor(RecordedEvent::BeforeNavigate));
    PumpFor(500);
    EXPECT_FALSE(engine->HasControl());
}

// A form stand-in that notes, for each reported navigation, whether the view took it for the
// page's own.
struct CTopLevelNotes {
    explicit CTopLevelNotes(CBrowserView& v) : view(v) {}
    void OnWebNotify(UINT code, WPARAM, LPARAM) {
        if (code == WN_BEFORE_NAVIGATE) topLevel.push_back(view.topLevelNavigation);
    }
    CBrowserView& view;
    std::vector<bool> topLevel;
};

TEST_F(WebBrowserEngineTest, TheViewKnowsTheControlsOwnNavigationsFromAFramesOnes) {
    // The identity the control gives its page in events is the one the view compares with.
    CBrowserView view;
    CTopLevelNotes notes(view);
    const RECT rect = {20, 30, 420, 330};
    ASSERT_NE(view.Create(L"about:blank", rect, top), nullptr);
    view.notifications.Subscribe(&notes, &CTopLevelNotes::OnWebNotify);
    ASSERT_TRUE(view.Navigate(kUnreachable, ""));
    ASSERT_TRUE(PumpUntil([&] { return !notes.topLevel.empty(); }));
    EXPECT_EQ(notes.topLevel, std::vector<bool>{true});
}

TEST_F(WebBrowserEngineTest, CreateWithoutAParentWindowFails) {
    const RECT rect = {0, 0, 10, 10};
    CWebBrowserEngine lonely(&events);
    // A child window needs a parent; nothing is created and nothing is reported.
    EXPECT_EQ(lonely.Create(nullptr, rect, kUnreachable), nullptr);
    EXPECT_FALSE(lonely.HasControl());
    EXPECT_FALSE(lonely.Navigate(kUnreachable, {}, L""));
}

}  // namespace
