// The browser policy, driven by engine events in the order the system control sends them:
// which navigations are reported, let through, vetoed or blocked, which completions reach the
// form, and which documents lose their scroll bars.
#include <string>
#include <vector>

#include "tests/unit/browser/view_fixture.h"

namespace {

using CBrowserPolicyTest = CViewTest;

// The literal is above the largest signed 32-bit value, so the cast spells out the conversion to
// HRESULT; the result is negative and therefore a failure code.
constexpr HRESULT kResourceNotFound = static_cast<HRESULT>(0x800C0005);
constexpr HRESULT kNoSession = static_cast<HRESULT>(0x800C0010);
constexpr int kNone = -1;

// The rows fix the order of the checks. An address starting with lower-case javascript: or
// about:blank is let through first, silently and unrecorded, even when it contains .exe, as
// about:blank#top.exe does. After that .exe blocks a page and a frame alike, also with a query
// behind it. Both matches are case-sensitive: setup.EXE and JavaScript:void(0) count as ordinary
// navigations.
TEST_F(CBrowserPolicyTest, BeforeNavigateReportsRecordsOrBlocksByUrl) {
    struct Case {
        const wchar_t* url;
        bool frame;
        int code;  // kNone: nothing reported and nothing recorded
        bool cancelled;
    } cases[] = {
        {L"javascript:void(0)", false, kNone, false},
        {L"javascript:location='http://h/setup.exe'", false, kNone, false},
        {L"about:blank", false, kNone, false},
        {L"about:blank#top.exe", false, kNone, false},
        {L"http://127.0.0.1/dl/setup.exe?v=2", false, WN_NAVIGATE_BLOCKED, true},
        {L"http://127.0.0.1/dl/setup.exe?v=2", true, WN_NAVIGATE_BLOCKED, true},
        {L"http://127.0.0.1/dl/setup.EXE?v=2", false, WN_BEFORE_NAVIGATE, false},
        {L"JavaScript:void(0)", false, WN_BEFORE_NAVIGATE, false},
        {L"http://127.0.0.1/news.html", false, WN_BEFORE_NAVIGATE, false},
        {L"http://127.0.0.1/frame.html", true, WN_BEFORE_NAVIGATE, false},
    };
    CScriptedEngine& engine = CreateView();
    // Each case comes after the blocked-report interval: every block is reported.
    uint64_t now = 0;
    // The lambda reads now by reference, so adding to the variable moves the view's clock.
    view.SetClockForTesting([&] { return now; });
    std::vector<bool> topLevelWhenAsked;
    // react runs inside the notification, so this samples the flag at the moment the form decides,
    // not what is left of it after the call.
    form.react = [&](UINT) { topLevelWhenAsked.push_back(view.topLevelNavigation); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url, c.url + wcslen(c.url)));
        now += CBrowserView::kBlockedReportIntervalMs;
        // A direct write of a known address: the cases that must record nothing prove it by
        // leaving this one in place.
        view.url = L"http://127.0.0.1/before";
        form.notes.clear();
        topLevelWhenAsked.clear();
        bool cancel = engine.BeforeNavigate(
            c.frame ? CScriptedEngine::Frame(1) : CScriptedEngine::Top(), c.url);
        EXPECT_EQ(cancel, c.cancelled);
        // The flag outlives the call and has to agree with the answer the engine got.
        EXPECT_EQ(view.cancelNavigation, c.cancelled);
        if (c.code == kNone) {
            EXPECT_TRUE(form.notes.empty());
            EXPECT_EQ(view.GetUrl(), L"http://127.0.0.1/before");
        } else {
            ASSERT_EQ(form.notes.size(), 1u);
            EXPECT_EQ(form.notes[0].code, static_cast<UINT>(c.code));
            // The form sees the target, and whose navigation it is, while it decides.
            EXPECT_EQ(form.notes[0].url, c.url);
            EXPECT_EQ(view.GetUrl(), c.url);
            // The braces make a vector of one element, so this also proves that the form was asked
            // exactly once: {true} for a page, {false} for a frame.
            EXPECT_EQ(topLevelWhenAsked, std::vector<bool>{!c.frame});
        }
    }
}

// The verdict travels through view.cancelNavigation: the view clears it, notifies the form, then
// answers the engine with what the form left there.
TEST_F(CBrowserPolicyTest, FormVetoesExactlyTheNavigationItCancels) {
    CScriptedEngine& engine = CreateView();
    std::vector<bool> flagWhenAsked;
    form.react = [&](UINT code) {
        if (code != WN_BEFORE_NAVIGATE) return;
        flagWhenAsked.push_back(view.cancelNavigation);
        if (view.GetUrl().find(L"wd_entergame=1") != std::wstring::npos)
            view.cancelNavigation = true;
    };
    EXPECT_TRUE(engine.BeforeNavigate(CScriptedEngine::Top(),
                                      L"http://127.0.0.1/start.html?wd_entergame=1"));
    EXPECT_FALSE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/next.html"));
    // The second false is the one that matters. The first call ended with the flag set, and it was
    // cleared before the form was asked about next.html; a flag left standing would cancel that
    // navigation too.
    EXPECT_EQ(flagWhenAsked, (std::vector<bool>{false, false}));
    EXPECT_FALSE(view.cancelNavigation);
    // A cancelled page load stops at before-navigate: no completion is reported.
    view.Navigate(L"http://127.0.0.1/start.html?wd_entergame=1", "");
    form.notes.clear();
    // Navigate only hands the address to the engine; this call plays the events of that load. The
    // form's veto is still installed, so the load is cancelled and the result is false.
    EXPECT_FALSE(engine.PlayLastNavigation());
    EXPECT_EQ(form.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE}));
    // Navigate set this, and no completion came to clear it.
    EXPECT_TRUE(view.navigationPending);
}

// Blocking executables and cancelling errors are the view's own decisions, so they must hold with
// nobody listening. Nothing subscribes to this second view, and it has an engine of its own.
TEST_F(CBrowserPolicyTest, BlockingNeedsNoSubscriber) {
    CBrowserView bare;
    ASSERT_NE(bare.Create(L"about:blank", RECT{0, 0, 50, 50}, parent), nullptr);
    CScriptedEngine* engine = ScriptedEngineOf(bare);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/a.exe"));
    EXPECT_FALSE(engine->BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/a.html"));
    EXPECT_TRUE(
        engine->NavigateError(CScriptedEngine::Top(), L"http://127.0.0.1/a.html", kNoSession));
    engine->LoadPage(L"http://127.0.0.1/a.html");
    // The address is recorded even though no report could be delivered.
    EXPECT_EQ(bare.GetUrl(), L"http://127.0.0.1/a.html");
}

// Cancelling an error keeps the engine from showing its own error page, since the form has been
// told instead. E_ABORT is neither reported nor cancelled. Errors need no pending navigation,
// unlike completions: no Navigate is made here and they are still reported.
TEST_F(CBrowserPolicyTest, NavigationErrorsOtherThanAbortAreReportedAndCancelled) {
    struct Case {
        HRESULT status;
        bool reported;
    } cases[] = {{E_ABORT, false}, {kNoSession, true}, {kResourceNotFound, true}, {E_FAIL, true}};
    CScriptedEngine& engine = CreateView();
    for (const Case& c : cases) {
        form.notes.clear();
        int pagesBefore = engine.errorPagesShown;
        bool cancel = engine.FailPage(L"http://127.0.0.1/missing", c.status);
        EXPECT_EQ(cancel, c.reported) << std::hex << c.status;
        // The counter runs on over the whole loop, hence the difference: one page more after
        // E_ABORT, none after the other three.
        EXPECT_EQ(engine.errorPagesShown - pagesBefore, c.reported ? 0 : 1);
        std::vector<UINT> expected{WN_BEFORE_NAVIGATE};
        if (c.reported) expected.push_back(WN_NAVIGATE_ERROR);
        EXPECT_EQ(form.Codes(), expected);
    }
}

// Navigate marks a navigation as pending. The page's navigate-complete uses that mark up and
// stores its browser in topLevelBrowser; a document-complete is then reported when it comes from
// that browser. Frames complete under other ids, so of a frame only its before-navigate reaches
// the form, and for about:blank not even that.
TEST_F(CBrowserPolicyTest, PageLoadReportsTopLevelOnlyAndHidesEveryDocumentsScrollBars) {
    CScriptedEngine& engine = CreateView();
    const std::wstring page = L"http://127.0.0.1/login.html";
    EXPECT_TRUE(view.Navigate(page, ""));
    EXPECT_TRUE(engine.LoadPage(page, {{CScriptedEngine::Frame(1), L"http://127.0.0.1/ad.html"},
                                       {CScriptedEngine::Frame(2), L"about:blank"}}));
    EXPECT_EQ(form.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                               WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
    // The frame's navigation replaced the URL; the page's completion still names the view.
    EXPECT_EQ(form.notes[2].url, L"http://127.0.0.1/ad.html");
    EXPECT_EQ(view.GetUrl(), L"http://127.0.0.1/ad.html");
    EXPECT_EQ(view.topLevelBrowser, CScriptedEngine::Top());
    EXPECT_FALSE(view.navigationPending);
    // The order is that of completion, frames before the page that holds them. Frame 2 is in the
    // list although its about:blank was never reported: hiding does not depend on reporting.
    EXPECT_EQ(engine.scrollBarsHidden,
              (std::vector<BrowserFrameId>{CScriptedEngine::Frame(1), CScriptedEngine::Frame(2),
                                           CScriptedEngine::Top()}));

    // A reload of the same page: its completion is reported again, the navigate-complete not.
    form.notes.clear();
    engine.LoadPage(page);
    // No Navigate came before this load, so nothing was pending for the navigate-complete to use
    // up. topLevelBrowser still names the page from the first load, which is why the
    // document-complete gets through.
    EXPECT_EQ(form.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
}

TEST_F(CBrowserPolicyTest, ScrollBarsStayWhenTheFormWantsThem) {
    CScriptedEngine& engine = CreateView();
    view.hideScrollBars = false;
    view.Navigate(L"http://127.0.0.1/game.html", "");
    // The flag was cleared after creation, and by the time Navigate returns the engine has the new
    // value, before a document completes.
    EXPECT_FALSE(engine.look.hideScrollBars);
    engine.LoadPage(L"http://127.0.0.1/game.html",
                    {{CScriptedEngine::Frame(1), L"http://127.0.0.1/f.html"}});
    EXPECT_TRUE(engine.scrollBarsHidden.empty());
    // Leaving the scroll bars alone must not cost the form its completion.
    EXPECT_EQ(form.Codes().back(), WN_DOCUMENT_COMPLETE);
}

// Without a Navigate nothing is pending, so the navigate-complete stores no browser and the
// document-complete finds none to match. The before-navigate needs no such pairing and is
// reported.
TEST_F(CBrowserPolicyTest, CompletionsBeforeAnyNavigateAreNotReported) {
    CScriptedEngine& engine = CreateView();
    engine.LoadPage(L"http://127.0.0.1/self.html");
    EXPECT_EQ(form.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE}));
    EXPECT_EQ(view.topLevelBrowser, nullptr);
}

// A completion of about:blank must not use up the pending mark, or the real page that follows
// would complete unreported. The comparison here is exact, while before-navigate also skips
// about:blank with a fragment.
TEST_F(CBrowserPolicyTest, BlankPageKeepsTheNavigationPending) {
    CScriptedEngine& engine = CreateView();
    view.Navigate(L"about:blank", "");
    engine.LoadPage(L"about:blank");
    EXPECT_TRUE(form.notes.empty());
    EXPECT_TRUE(view.navigationPending);
    // about:blank with a fragment is not exactly "about:blank": it completes the navigation.
    engine.NavigateComplete(CScriptedEngine::Top(), L"about:blank#x");
    EXPECT_EQ(form.Codes(), (std::vector<UINT>{WN_NAVIGATE_COMPLETE}));
    EXPECT_FALSE(view.navigationPending);
    // Only the first completion after a Navigate is reported.
    engine.LoadPage(L"http://127.0.0.1/other.html");
    EXPECT_EQ(form.Codes(),
              (std::vector<UINT>{WN_NAVIGATE_COMPLETE, WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
}

// The view answers a new window by loading its address in place while newWindowPending is set; the
// before-navigate of that load is then blocked and reported, so the form learns the address and
// the current page stays. The form sees the same for both values of blockNewWindows.
TEST_F(CBrowserPolicyTest, NewWindowBecomesOneBlockedInPlaceNavigation) {
    for (bool block : {true, false}) {
        SCOPED_TRACE(block ? "blockNewWindows" : "new windows allowed");
        // Each round needs a fresh view: on a shared one the second blocked report could fall
        // within the interval of the first and be withheld.
        CBrowserView v;
        CTestForm f(v);
        ASSERT_NE(v.Create(L"about:blank", RECT{0, 0, 50, 50}, parent), nullptr);
        v.notifications.Subscribe(&f, &CTestForm::OnWebNotify);
        v.blockNewWindows = block;
        CScriptedEngine& engine = *ScriptedEngineOf(v);
        v.Navigate(L"http://127.0.0.1/login.html", "");
        // Completing a load first leaves topLevelBrowser set and nothing pending, so the opposite
        // values checked below can only come from the new window.
        engine.PlayLastNavigation();
        f.notes.clear();

        engine.OpenNewWindow(L"http://127.0.0.1/popup.html");
        ASSERT_EQ(f.notes.size(), 1u);
        EXPECT_EQ(f.notes[0].code, WN_NAVIGATE_BLOCKED);
        EXPECT_EQ(f.notes[0].url, L"http://127.0.0.1/popup.html");
        // blockNewWindows decides just this: whether the engine's own window is cancelled or opens
        // as well.
        EXPECT_EQ(engine.openedWindows.size(), block ? 0u : 1u);
        EXPECT_EQ(engine.navigations.back().url, L"http://127.0.0.1/popup.html");
        // Left set, this would block the next ordinary navigation as if it were the popup.
        EXPECT_FALSE(v.newWindowPending);
        // The in-place Navigate restarted the pairing: the current page's later completions
        // are not reported, the next real completion is.
        EXPECT_TRUE(v.navigationPending);
        EXPECT_EQ(v.topLevelBrowser, nullptr);
        f.notes.clear();
        engine.DocumentComplete(CScriptedEngine::Top(), L"http://127.0.0.1/login.html");
        EXPECT_TRUE(f.notes.empty());
        engine.LoadPage(L"http://127.0.0.1/next.html");
        EXPECT_EQ(f.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                WN_DOCUMENT_COMPLETE}));
    }
}

// This request brings no address, so there is nothing to load in place or to report; the answer is
// simply the value of blockNewWindows.
TEST_F(CBrowserPolicyTest, OlderNewWindowRequestOnlyAnswersTheBlockFlag) {
    CScriptedEngine& engine = CreateView();
    EXPECT_TRUE(engine.NewWindow2());
    view.blockNewWindows = false;
    EXPECT_FALSE(engine.NewWindow2());
    EXPECT_TRUE(form.notes.empty());
    EXPECT_FALSE(view.newWindowPending);
    EXPECT_TRUE(engine.navigations.empty());
}

TEST_F(CBrowserPolicyTest, NewWindowForAScriptOrBlankPageEndsWithoutTouchingThePage) {
    // A script address is recognised here in mixed case too, although before-navigate treats
    // JavaScript: as an ordinary address.
    const wchar_t* targets[] = {L"javascript:void(0)",
                                L"JavaScript:open('http://127.0.0.1/x.html')", L"about:blank",
                                L"about:blank#top", L""};
    for (bool block : {true, false}) {
        for (const wchar_t* target : targets) {
            SCOPED_TRACE(std::string(target, target + wcslen(target)) +
                         (block ? " blocked" : " allowed"));
            CBrowserView v;
            CTestForm f(v);
            ASSERT_NE(v.Create(L"about:blank", RECT{0, 0, 50, 50}, parent), nullptr);
            v.notifications.Subscribe(&f, &CTestForm::OnWebNotify);
            v.blockNewWindows = block;
            CScriptedEngine& engine = *ScriptedEngineOf(v);
            v.Navigate(L"http://127.0.0.1/login.html", "");
            engine.PlayLastNavigation();
            const size_t loads = engine.navigations.size();
            f.notes.clear();

            engine.OpenNewWindow(target);
            // No window of the engine's own, no in-place load, nothing pending, nothing reported.
            EXPECT_TRUE(engine.openedWindows.empty());
            EXPECT_EQ(engine.navigations.size(), loads);
            // Before-navigate lets blank and script addresses pass without blocking, so a mark set
            // for one of them could survive and hit the player's next navigation.
            EXPECT_FALSE(v.newWindowPending);
            EXPECT_TRUE(f.notes.empty());
            EXPECT_EQ(v.GetUrl(), L"http://127.0.0.1/login.html");
            // The player's next navigation goes through as an ordinary one.
            EXPECT_FALSE(
                engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/ordinary.html"));
            EXPECT_EQ(f.Codes(), (std::vector<UINT>{WN_BEFORE_NAVIGATE}));
        }
    }
}

TEST_F(CBrowserPolicyTest, BlockedNavigationsReachTheFormAtMostOncePerInterval) {
    CScriptedEngine& engine = CreateView();
    uint64_t now = 50000;
    view.SetClockForTesting([&] { return now; });
    auto blockedReports = [&] {
        size_t n = 0;
        // The comparison adds 1 or 0, which counts the blocked reports among all notes.
        for (const CNote& note : form.notes) n += note.code == WN_NAVIGATE_BLOCKED;
        return n;
    };
    // A page opening windows in a loop: every request is cancelled, one is reported.
    for (int i = 0; i < 5; ++i)
        engine.OpenNewWindow(L"http://127.0.0.1/ad" + std::to_wstring(i) + L".html");
    // The clock stands still at 50000 during the loop, so the first request is reported and the
    // other four fall within its interval.
    EXPECT_EQ(blockedReports(), 1u);
    EXPECT_EQ(form.notes[0].url, L"http://127.0.0.1/ad0.html");
    EXPECT_TRUE(engine.openedWindows.empty());
    // The mark is cleared for withheld reports as well as for delivered ones.
    EXPECT_FALSE(view.newWindowPending);
    // Executable links share the limit: each report may start the external browser.
    now += CBrowserView::kBlockedReportIntervalMs - 1;
    EXPECT_TRUE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/setup.exe"));
    // One millisecond short of the interval the link is still cancelled, but silently.
    EXPECT_EQ(blockedReports(), 1u);
    now += 1;
    EXPECT_TRUE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/setup.exe"));
    // The interval is counted from the last delivered report and its end is inclusive. Had the
    // withheld block one millisecond earlier restarted it, this one would be silent too.
    EXPECT_EQ(blockedReports(), 2u);
    // Ordinary navigations are never held back.
    EXPECT_FALSE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/next.html"));
    EXPECT_EQ(form.notes.back().code, WN_BEFORE_NAVIGATE);
}

// Whether a blocked address answers the player's click travels with its report: for a new
// window the request's own flag (its in-place navigation is the view's, and carries none),
// for an executable link the navigation's. The page's own storm does not use up the limit of
// the player's clicks.
TEST_F(CBrowserPolicyTest, BlockedReportsSayWhetherThePlayerAskedForThem) {
    struct Case {
        bool newWindow;
        bool gesture;
    } const cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    CScriptedEngine& engine = CreateView();
    uint64_t now = 50000;
    view.SetClockForTesting([&] { return now; });
    std::vector<bool> gestureWhenAsked;
    form.react = [&](UINT code) {
        // The flag is read during the report, the moment at which the form would have to act on
        // it.
        if (code == WN_NAVIGATE_BLOCKED) gestureWhenAsked.push_back(view.userGesture);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newWindow ? "new window" : "executable") +
                     (c.gesture ? ", clicked" : ", by script"));
        // Moving on by a full interval makes a report due in every case, so only the gesture
        // differs.
        now += CBrowserView::kBlockedReportIntervalMs;
        gestureWhenAsked.clear();
        if (c.newWindow)
            engine.OpenNewWindow(L"http://127.0.0.1/popup.html", c.gesture);
        else
            EXPECT_TRUE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/setup.exe",
                                              c.gesture));
        EXPECT_EQ(gestureWhenAsked, std::vector<bool>{c.gesture});
    }

    now += CBrowserView::kBlockedReportIntervalMs;
    gestureWhenAsked.clear();
    engine.OpenNewWindow(L"http://127.0.0.1/ad.html");
    engine.OpenNewWindow(L"http://127.0.0.1/ad.html");
    engine.OpenNewWindow(L"http://127.0.0.1/wanted.html", true);
    engine.OpenNewWindow(L"http://127.0.0.1/again.html", true);
    // All four requests share one instant. The first ad is reported and the second withheld;
    // wanted.html is still reported because clicks have a limit of their own, and again.html is
    // withheld by that one.
    EXPECT_EQ(gestureWhenAsked, (std::vector<bool>{false, true}));
}

// An engine whose page runs in a process of its own says when that process ends; the form
// hears it, and the next navigation's completion is reported again.
TEST_F(CBrowserPolicyTest, AnEndedPageProcessReachesTheFormAndTheNextLoadIsReportedAgain) {
    CScriptedEngine& engine = CreateView();
    view.Navigate(L"http://127.0.0.1/login.html", "");
    engine.PlayLastNavigation();
    form.notes.clear();
    engine.PageProcessEnded();
    EXPECT_EQ(form.Codes(), std::vector<UINT>{WN_PAGE_ENDED});
    // The stored browser went with its process; the next navigate-complete has to supply a new
    // one.
    EXPECT_EQ(view.topLevelBrowser, nullptr);
    form.notes.clear();
    view.Navigate(L"http://127.0.0.1/login.html", "");
    engine.PlayLastNavigation();
    EXPECT_EQ(form.Codes(),
              (std::vector<UINT>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE, WN_DOCUMENT_COMPLETE}));
}

TEST_F(CBrowserPolicyTest, TitleArrivesAsTextValidDuringTheCall) {
    CScriptedEngine& engine = CreateView();
    // A \x escape takes in every hex digit after it, so text added directly behind \x620f may need
    // a separate literal.
    engine.TitleChange(L"Zemrath \x6e38\x620f");
    engine.TitleChange(L"");
    ASSERT_EQ(form.notes.size(), 2u);
    EXPECT_EQ(form.notes[0].code, WN_TITLE_CHANGE);
    // A title arrives in the same text field as an address. It is compared after the second title
    // came in, so the note must hold its own copy.
    EXPECT_EQ(form.notes[0].url, L"Zemrath \x6e38\x620f");
    EXPECT_EQ(form.notes[1].url, L"");
}

TEST_F(CBrowserPolicyTest, TwoSubscriptionsSeeEachNotificationInOrder) {
    CScriptedEngine& engine = CreateView();
    CTestForm second(view);
    view.notifications.Subscribe(&second, &CTestForm::OnWebNotify);
    std::vector<std::string> order;
    form.react = [&](UINT) { order.push_back("first"); };
    second.react = [&](UINT code) {
        order.push_back("second");
        // The later subscriber can veto what the earlier one let through.
        if (code == WN_BEFORE_NAVIGATE) view.cancelNavigation = true;
    };
    // The engine's answer is taken after the last subscriber has run, and subscribers run in the
    // order they subscribed, so the later one has the final word.
    EXPECT_TRUE(engine.BeforeNavigate(CScriptedEngine::Top(), L"http://127.0.0.1/x.html"));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
