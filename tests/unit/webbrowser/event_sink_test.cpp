// The event sink fed the control's DWebBrowserEvents2 calls directly, with the arguments
// nested the way the control passes them. (The control here fires only before-navigate and
// navigation errors, so the other events are checked this way alone.)
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <exdisp.h>
#include <exdispid.h>
#include <oleauto.h>

#include <deque>

#include "browser/webbrowser_event_sink_win32.h"
#include "browser/webbrowser_variant_win32.h"
#include "tests/unit/webbrowser/recording_events.h"

namespace {

// Builds one event call. Arguments are added in the event's own order and handed over last
// first, as automation does; by-reference arguments point at storage owned here.
class CEventCall {
public:
    CEventCall() = default;
    // Copying is barred because m_args points into this object: at elements of m_held, at cancel
    // and at m_newBrowser. A copy would still point at the first object's storage, and both
    // destructors would clear the same held values.
    CEventCall(const CEventCall&) = delete;
    CEventCall& operator=(const CEventCall&) = delete;
    ~CEventCall() {
        // Only the held values are cleared. The entries of m_args own nothing: they are references
        // into this object or the borrowed pointer from Frame, and clearing that one would call
        // Release on a made-up address.
        for (VARIANT& v : m_held) VariantClear(&v);
    }
    // A value passed as VARIANT* (VT_BYREF | VT_VARIANT pointing at the value).
    CEventCall& ByRef(const VARIANT& value) {
        // The push copies the VARIANT bit by bit, so whatever string or array it owns now belongs
        // to m_held. Callers must not clear the value afterwards.
        m_held.push_back(value);
        VARIANT ref;
        VariantInit(&ref);
        V_VT(&ref) = VT_BYREF | VT_VARIANT;
        // A deque keeps its elements in place when it grows at the end, so this pointer survives
        // later ByRef calls. A vector could move them and leave earlier arguments dangling.
        V_VARIANTREF(&ref) = &m_held.back();
        m_args.push_back(ref);
        return *this;
    }
    CEventCall& Text(const wchar_t* text) {
        VARIANT v;
        MakeTextVariant(text, &v);
        return ByRef(v);
    }
    CEventCall& Long(long value) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        V_I4(&v) = value;
        return ByRef(v);
    }
    CEventCall& Bytes(const std::vector<uint8_t>& bytes) {
        VARIANT v;
        MakeBytesVariant(bytes, &v);
        return ByRef(v);
    }
    CEventCall& Frame(IDispatch* frame) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = frame;  // not owned: the test's fake object
        m_args.push_back(v);
        return *this;
    }
    CEventCall& NewBrowserOut() {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BYREF | VT_DISPATCH;
        V_DISPATCHREF(&v) = &m_newBrowser;
        m_args.push_back(v);
        return *this;
    }
    CEventCall& Cancel(VARIANT_BOOL preset = VARIANT_FALSE) {
        cancel = preset;
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BYREF | VT_BOOL;
        // The argument points at the public member, so a test reads the sink's answer from cancel
        // once Fire has returned.
        V_BOOLREF(&v) = &cancel;
        m_args.push_back(v);
        return *this;
    }
    // browser object, URL, flags, target frame name, post data, headers, Cancel
    CEventCall& BeforeNavigate(IDispatch* frame, const wchar_t* url,
                               const std::vector<uint8_t>& body, const wchar_t* headers) {
        return Frame(frame).Text(url).Long(0).Text(L"").Bytes(body).Text(headers).Cancel();
    }
    HRESULT Fire(IDispatch* sink, DISPID id) {
        // For BeforeNavigate this puts Cancel at index 0 and the browser object at index 6 of the
        // seven arguments. The reversal works on a shallow copy, so m_args keeps the event's own
        // order.
        std::vector<VARIANT> reversed(m_args.rbegin(), m_args.rend());
        // The null pointer and the final 0 say that there are no named arguments; every argument
        // goes by position.
        DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        return sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                            nullptr, nullptr);
    }

    VARIANT_BOOL cancel = VARIANT_FALSE;

private:
    std::deque<VARIANT> m_held;  // stable addresses
    std::vector<VARIANT> m_args;
    IDispatch* m_newBrowser = nullptr;
};

// Any distinct addresses do as frame objects: the sink only passes them on.
IDispatch* const kTop = reinterpret_cast<IDispatch*>(0x1000);
IDispatch* const kFrame = reinterpret_cast<IDispatch*>(0x2000);

class EventSinkTest : public ::testing::Test {
protected:
    // Drops the reference the fixture got from new. A test that takes more references has to
    // release them itself, or the sink outlives the test.
    void TearDown() override { sink->Release(); }

    CRecordingEvents events;
    // The sink reports to events through the pointer given here. TearDown runs before the
    // fixture's members are destroyed, so the sink lets go while its target still exists.
    CWebBrowserEventSink* sink = new CWebBrowserEventSink(&events);
};

TEST_F(EventSinkTest, BeforeNavigateReportsFrameAndUrlAndWritesOnlyACancel) {
    for (bool veto : {false, true}) {
        SCOPED_TRACE(veto);
        // Both rounds share one recorder, so the list is emptied to make index 0 the event of this
        // round.
        events.events.clear();
        events.cancelBeforeNavigate = veto;
        CEventCall call;
        call.BeforeNavigate(kFrame, L"http://h/frame", {}, L"");
        EXPECT_EQ(call.Fire(sink, DISPID_BEFORENAVIGATE2), S_OK);
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].kind, RecordedEvent::BeforeNavigate);
        EXPECT_EQ(events.events[0].frame, kFrame);
        EXPECT_EQ(events.events[0].text, L"http://h/frame");
        // VARIANT_TRUE is -1, not 1, so a sink that stored a plain C++ true in the argument would
        // fail this comparison.
        EXPECT_EQ(call.cancel, veto ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(EventSinkTest, BeforeNavigateRecordsThePostedBodyAndHeaders) {
    // The zero in the middle matters: code that handled the body as a C string would stop after
    // "u=" and lose the last two bytes.
    const std::vector<uint8_t> body = {'u', '=', 0, 0xFE};
    {
        CEventCall call;
        call.BeforeNavigate(kTop, L"http://h/post", body, L"X-A: 1\r\n");
        call.Fire(sink, DISPID_BEFORENAVIGATE2);
    }
    // The call object went out of scope above and cleared its variants, so these values can only
    // match if the sink made its own copies.
    EXPECT_EQ(sink->LastPostData(), body);
    EXPECT_EQ(sink->LastHeaders(), L"X-A: 1\r\n");
    {
        // A GET has an empty post-data variant.
        CEventCall call;
        // A VT_EMPTY variant takes the place of the byte array. The same sink has just stored a
        // body and headers, so the checks below also show that a later navigation replaces them
        // instead of leaving them behind.
        VARIANT empty;
        VariantInit(&empty);
        call.Frame(kTop).Text(L"http://h/get").Long(0).Text(L"").ByRef(empty).Text(L"").Cancel();
        call.Fire(sink, DISPID_BEFORENAVIGATE2);
    }
    EXPECT_TRUE(sink->LastPostData().empty());
    EXPECT_TRUE(sink->LastHeaders().empty());
}

TEST_F(EventSinkTest, NavigateErrorPassesTheStatusAsItCame) {
    struct Case {
        HRESULT status;
        bool veto;
    };
    // All three codes have the top bit set and are negative as a long. They travel as VT_I4 and
    // have to come back bit for bit, with no mapping to another error.
    for (Case c : {Case{static_cast<HRESULT>(0x800C0010), true},
                   Case{static_cast<HRESULT>(0x800C0005), false}, Case{E_ABORT, false}}) {
        SCOPED_TRACE(c.status);
        events.events.clear();
        events.cancelNavigateError = c.veto;
        CEventCall call;
        // The order differs from before-navigate: browser object, URL, target frame name, status,
        // Cancel.
        call.Frame(kTop).Text(L"http://h/x").Text(L"").Long(c.status).Cancel();
        call.Fire(sink, DISPID_NAVIGATEERROR);
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].kind, RecordedEvent::NavigateError);
        EXPECT_EQ(events.events[0].status, c.status);
        EXPECT_EQ(events.events[0].text, L"http://h/x");
        EXPECT_EQ(call.cancel, c.veto ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(EventSinkTest, NewWindowRequestsCarryTheUrlOnlyInTheirNewerForm) {
    events.cancelNewWindow = true;
    CEventCall older;
    older.NewBrowserOut().Cancel();
    older.Fire(sink, DISPID_NEWWINDOW2);
    CEventCall newer;
    // The newer event starts with the same two arguments and adds the flags, the opener's URL and
    // the requested URL. The two URLs differ so that picking the wrong one shows up below.
    newer.NewBrowserOut().Cancel().Long(0).Text(L"http://h/opener").Text(L"http://h/popup");
    newer.Fire(sink, DISPID_NEWWINDOW3);
    ASSERT_EQ(events.events.size(), 2u);
    // An empty text alone could also be an empty address, so hasUrl is what tells the two forms
    // apart.
    EXPECT_FALSE(events.events[0].hasUrl);
    EXPECT_EQ(events.events[0].text, L"");
    EXPECT_TRUE(events.events[1].hasUrl);
    EXPECT_EQ(events.events[1].text, L"http://h/popup");
    EXPECT_EQ(older.cancel, VARIANT_TRUE);
    EXPECT_EQ(newer.cancel, VARIANT_TRUE);

    events.cancelNewWindow = false;
    CEventCall allowed;
    allowed.NewBrowserOut().Cancel();
    allowed.Fire(sink, DISPID_NEWWINDOW2);
    EXPECT_EQ(allowed.cancel, VARIANT_FALSE);
}

// Only the newer request's flags say whether the player asked for the window; any other
// flag, or the older request, is no gesture.
TEST_F(EventSinkTest, NewWindowRequestsAreTheUsersOnlyWithTheUserInitiatedFlag) {
    struct Case {
        long flags;
        bool gesture;
    } const cases[] = {
        {0x0, false}, {0x2, true}, {0x1 | 0x2 | 0x4, true}, {0x1 | 0x4 | 0x40000, false}};
    // Only the bit 0x2 decides: 0x1 | 0x2 | 0x4 is 0x7 and counts as a gesture, while 0x1 | 0x4 |
    // 0x40000 is 0x40005 and does not, though it is not zero.
    for (const Case& c : cases) {
        CEventCall call;
        call.NewBrowserOut()
            .Cancel()
            .Long(c.flags)
            .Text(L"http://h/opener")
            .Text(L"http://h/popup");
        call.Fire(sink, DISPID_NEWWINDOW3);
    }
    CEventCall older;
    older.NewBrowserOut().Cancel();
    older.Fire(sink, DISPID_NEWWINDOW2);
    // Four flag cases plus the older request make five entries. This is an ASSERT because the
    // lines below index the vector up to 4.
    ASSERT_EQ(events.newWindowGestures.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(events.newWindowGestures[i], cases[i].gesture) << "flags " << cases[i].flags;
    EXPECT_FALSE(events.newWindowGestures[4]);
}

TEST_F(EventSinkTest, CompletionsAndTitleAreReportedWithTheirFrames) {
    // The temporary lives until the end of the full expression, so the storage behind its
    // by-reference arguments is still there while Fire runs.
    CEventCall().Frame(kTop).Text(L"http://h/top").Fire(sink, DISPID_NAVIGATECOMPLETE2);
    CEventCall().Frame(kFrame).Text(L"http://h/frame").Fire(sink, DISPID_DOCUMENTCOMPLETE);
    CEventCall().Text(L"Title").Fire(sink, DISPID_TITLECHANGE);
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].kind, RecordedEvent::NavigateComplete);
    EXPECT_EQ(events.events[0].frame, kTop);
    EXPECT_EQ(events.events[0].text, L"http://h/top");
    EXPECT_EQ(events.events[1].kind, RecordedEvent::DocumentComplete);
    EXPECT_EQ(events.events[1].frame, kFrame);
    EXPECT_EQ(events.events[1].text, L"http://h/frame");
    EXPECT_EQ(events.events[2].kind, RecordedEvent::TitleChange);
    EXPECT_EQ(events.events[2].text, L"Title");
}

TEST_F(EventSinkTest, OtherEventsMalformedCallsAndDetachedSinksReportNothing) {
    // An event the sink has no use for is still answered with S_OK, as are the calls with too few
    // arguments below. Only a missing parameter block is an error.
    EXPECT_EQ(CEventCall().Long(50).Fire(sink, DISPID_PROGRESSCHANGE), S_OK);
    EXPECT_EQ(CEventCall().Frame(kTop).Fire(sink, DISPID_NAVIGATECOMPLETE2), S_OK);  // URL missing
    CEventCall shortBefore;
    // Three arguments instead of seven: the sink has to notice the short count before it reads any
    // position.
    shortBefore.Frame(kTop).Text(L"http://h/").Cancel();
    EXPECT_EQ(shortBefore.Fire(sink, DISPID_BEFORENAVIGATE2), S_OK);
    EXPECT_EQ(sink->Invoke(DISPID_TITLECHANGE, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                           nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_TRUE(events.events.empty());

    sink->Detach();
    // The target would now veto, so an untouched cancel shows that the detached sink did not ask
    // it. The sink object itself stays alive until TearDown releases it.
    events.cancelBeforeNavigate = true;
    CEventCall late;
    late.BeforeNavigate(kTop, L"http://h/late", {}, L"");
    late.Fire(sink, DISPID_BEFORENAVIGATE2);
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(late.cancel, VARIANT_FALSE);
}

TEST_F(EventSinkTest, AnswersAsAnEventInterfaceOnly) {
    IUnknown* asUnknown = nullptr;
    IDispatch* asDispatch = nullptr;
    IDispatch* asEvents = nullptr;
    ASSERT_EQ(sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&asUnknown)), S_OK);
    ASSERT_EQ(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&asDispatch)), S_OK);
    ASSERT_EQ(
        sink->QueryInterface(__uuidof(DWebBrowserEvents2), reinterpret_cast<void**>(&asEvents)),
        S_OK);
    // Comparing as void* compares plain addresses: all three interfaces are served by one pointer.
    EXPECT_EQ(static_cast<void*>(asUnknown), static_cast<void*>(asDispatch));
    EXPECT_EQ(asDispatch, asEvents);
    // Starts as a non-null value so that the check below proves the sink wrote null on failure.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(sink->QueryInterface(__uuidof(IWebBrowser2), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(sink->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    asUnknown->Release();
    asDispatch->Release();
    // The last release returns the count the fixture still holds.
    EXPECT_EQ(asEvents->Release(), 1u);
}

TEST_F(EventSinkTest, ATargetDroppingTheLastReferenceInsideAnEventIsSafe) {
    CWebBrowserEventSink* doomed = new CWebBrowserEventSink(&events);
    // The recorder runs this from inside OnBeforeNavigate, so the only reference from new is gone
    // before Invoke has finished with the cancel answer. The sink therefore has to hold itself
    // alive for the length of the call.
    events.during = [&](const RecordedEvent&) {
        doomed->Detach();
        doomed->Release();  // the owner lets go while the call is still running in the sink
    };
    CEventCall call;
    call.BeforeNavigate(kTop, L"http://h/x", {1, 2}, L"");
    // After this line doomed may not be touched, and there is no Release at the end because the
    // handler has already done it.
    EXPECT_EQ(call.Fire(doomed, DISPID_BEFORENAVIGATE2), S_OK);
    EXPECT_EQ(events.events.size(), 1u);
}

}  // namespace
