// The view's own operations over the scripted engine: creation, GET and POST navigation,
// the URL it keeps, focus, reload, input forwarding, and a view without an engine.
#include <string>
#include <vector>

#include "tests/unit/browser/view_fixture.h"

namespace {

using CBrowserViewTest = CViewTest;

TEST_F(CBrowserViewTest, CreateMakesAChildWithTheDropTargetOff) {
    CScriptedEngine& engine = CreateView();
    HWND hwnd = view.GetHwnd();
    EXPECT_EQ(GetParent(hwnd), parent);
    EXPECT_TRUE(IsChild(parent, hwnd));
    RECT r;
    // GetWindowRect answers in screen coordinates, while a child is placed relative to its
    // parent's client area. Subtracting the client origin gives back the requested 10, 20.
    GetWindowRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    EXPECT_EQ(r.left - origin.x, 10);
    EXPECT_EQ(r.top - origin.y, 20);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(engine.createUrl, L"about:blank");
    EXPECT_FALSE(engine.dropTarget);
    EXPECT_TRUE(engine.look.hideScrollBars);
    // The first address goes in with the creation and does not count as a navigation.
    EXPECT_TRUE(engine.navigations.empty());
}

// The body chooses the method: an empty one makes a GET without headers, any other a POST with the
// form content type.
TEST_F(CBrowserViewTest, GetIsPlainAndPostCarriesExactlyTheBody) {
    CScriptedEngine& engine = CreateView();
    EXPECT_TRUE(view.Navigate(L"http://127.0.0.1/login.html", ""));
    EXPECT_TRUE(engine.silent);
    EXPECT_TRUE(view.navigationPending);

    // The explicit length keeps the bytes behind the zero: 14 before it, the zero itself and 4
    // after it make 19. Without it the string would end at 14.
    const std::string body("user=a%20b&x=1\0tail", 19);
    EXPECT_TRUE(view.Navigate(L"http://127.0.0.1/post", body));
    ASSERT_EQ(engine.navigations.size(), 2u);
    const auto& get = engine.navigations[0];
    EXPECT_EQ(get.url, L"http://127.0.0.1/login.html");
    EXPECT_TRUE(get.body.empty());
    EXPECT_TRUE(get.headers.empty());
    const auto& post = engine.navigations[1];
    EXPECT_EQ(post.url, L"http://127.0.0.1/post");
    EXPECT_EQ(std::string(post.body.begin(), post.body.end()), body);
    EXPECT_EQ(post.body.size(), 19u);
    EXPECT_EQ(post.headers, L"Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(view.GetUrl(), L"http://127.0.0.1/post");
}

// The address is recorded whatever the engine answers, but the pending mark and silent mode follow
// only once a GET is accepted. A mark set for a refused load would wait for a completion that
// never comes.
TEST_F(CBrowserViewTest, RefusedGetStillRecordsTheUrlAndChangesNothingElse) {
    CScriptedEngine& engine = CreateView();
    engine.refuseGet = true;
    EXPECT_FALSE(view.Navigate(L"http://127.0.0.1/refused", ""));
    EXPECT_EQ(view.GetUrl(), L"http://127.0.0.1/refused");
    EXPECT_FALSE(view.navigationPending);
    EXPECT_FALSE(engine.silent);
    // A refused POST is not noticed.
    EXPECT_TRUE(view.Navigate(L"http://127.0.0.1/p", "a=1"));
    EXPECT_TRUE(view.navigationPending);
}

TEST_F(CBrowserViewTest, NavigateRestartsThePairingWithTheNextCompletion) {
    CScriptedEngine& engine = CreateView();
    view.Navigate(L"http://127.0.0.1/a", "");
    engine.PlayLastNavigation();
    EXPECT_EQ(view.topLevelBrowser, CScriptedEngine::Top());
    view.Navigate(L"http://127.0.0.1/b", "");
    EXPECT_TRUE(view.navigationPending);
    // The old browser is dropped as soon as Navigate is called, before any event of the new load,
    // so a late completion of the first page cannot pass for the second one's.
    EXPECT_EQ(view.topLevelBrowser, nullptr);
}

TEST_F(CBrowserViewTest, RefreshFocusAndWindowFocusReachTheEngine) {
    CScriptedEngine& engine = CreateView();
    view.Refresh();
    view.FocusDocument();
    SendMessageW(view.GetHwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(engine.refreshes, 1);
    // One request comes from FocusDocument and one from WM_SETFOCUS, which SendMessageW has
    // handled by the time it returns.
    EXPECT_EQ(engine.focusRequests, 2);
}

TEST_F(CBrowserViewTest, InputForTheViewOrInsideItGoesToTheEngine) {
    CScriptedEngine& engine = CreateView();
    // With the engine answering 1, a result of 0 can only mean that the view did not forward the
    // message.
    engine.acceleratorAnswer = 1;
    HWND inner = CreateWindowExW(0, L"ZemBrowserTestParent", L"", WS_CHILD, 0, 0, 10, 10,
                                 view.GetHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND sibling = CreateWindowExW(0, L"ZemBrowserTestParent", L"", WS_CHILD, 0, 0, 10, 10, parent,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(sibling, nullptr);
    // A message goes on when its window is the view or lies inside it and its code is keyboard or
    // mouse input. The pairs 0x109 and 0x10A, and 0x20E and 0x20F, sit on either side of the upper
    // ends of those two ranges.
    struct Case {
        HWND target;
        UINT message;
        LRESULT expected;
    } cases[] = {
        {view.GetHwnd(), WM_KEYDOWN, 1},
        {inner, WM_KEYUP, 1},
        {inner, 0x109, 1},
        {inner, WM_LBUTTONDOWN, 1},
        {inner, 0x20E, 1},
        {view.GetHwnd(), 0x10A, 0},
        {view.GetHwnd(), 0x20F, 0},
        {view.GetHwnd(), WM_PAINT, 0},
        {sibling, WM_KEYDOWN, 0},
        {parent, WM_CHAR, 0},
        {nullptr, WM_KEYDOWN, 0},
    };
    std::vector<UINT> expectedForwarded;
    for (const Case& c : cases) {
        MSG msg{};
        msg.hwnd = c.target;
        msg.message = c.message;
        EXPECT_EQ(view.PreTranslateMessage(&msg), c.expected) << std::hex << c.message;
        if (c.expected) expectedForwarded.push_back(c.message);
    }
    // Comparing the whole list shows that the engine got the five accepted messages in order and
    // none of the others.
    EXPECT_EQ(engine.forwardedMessages, expectedForwarded);
}

TEST_F(CBrowserViewTest, ViewWithoutControlIsHarmless) {
    // Never created, and created under a parent that is gone: both leave no control.
    HWND gone = CreateWindowExW(0, L"ZemBrowserTestParent", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // The handle is kept after its window is destroyed, so creating a child under it has to fail.
    DestroyWindow(gone);
    for (bool create : {false, true}) {
        CBrowserView lonely;
        if (create) {
            EXPECT_EQ(lonely.Create(L"about:blank", RECT{0, 0, 10, 10}, gone), nullptr);
        }
        EXPECT_FALSE(lonely.Navigate(L"http://127.0.0.1/x", ""));
        // A POST fails here as well, unlike one the engine refuses: there is no engine to hand it
        // to.
        EXPECT_FALSE(lonely.Navigate(L"http://127.0.0.1/y", "a=1"));
        EXPECT_EQ(lonely.GetUrl(), L"http://127.0.0.1/y");
        EXPECT_FALSE(lonely.navigationPending);
        lonely.Refresh();
        lonely.FocusDocument();
        // Both the message's window and the view's are null, so comparing the handles alone would
        // call them equal; the answer still has to be 0.
        MSG msg{};
        msg.message = WM_KEYDOWN;
        EXPECT_EQ(lonely.PreTranslateMessage(&msg), 0);
        EXPECT_EQ(lonely.GetHwnd(), nullptr);
    }
}

TEST_F(CBrowserViewTest, DestroyedWindowLeavesNoControl) {
    CreateView();
    // The window is destroyed from outside, not through the view, which still has to notice that
    // its control is gone.
    DestroyWindow(view.GetHwnd());
    EXPECT_FALSE(view.Navigate(L"http://127.0.0.1/after", ""));
    EXPECT_EQ(view.GetUrl(), L"http://127.0.0.1/after");
}

}  // namespace
