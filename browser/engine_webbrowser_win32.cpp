/*
 * Drives a WebBrowser control held in a host window and relays its events to the
 * IBrowserEngineEvents receiver. Calls from outside go through the host to the control, and do
 * nothing or report failure while there is none; the control's events come back through the sink
 * to the private On... methods, which pass them on through Deliver. The receiver may destroy the
 * engine during such an event, so code that goes on afterwards first checks a copy of the shared
 * alive flag. Silence and zoom are remembered here and given to the control again around
 * navigations.
 */
#include "browser/engine_webbrowser_win32.h"

#include <algorithm>

#include <oleauto.h>
#include <wrl/client.h>

#include "browser/webbrowser_doc_handler_win32.h"
#include "browser/webbrowser_document_win32.h"
#include "browser/webbrowser_event_sink_win32.h"
#include "browser/webbrowser_variant_win32.h"

using Microsoft::WRL::ComPtr;

namespace {

// Owns one VARIANT argument for the length of a call.
class CVariantArg {
public:
    // VariantInit leaves the type at VT_EMPTY, so an argument never filled in counts as omitted
    // and clearing it is harmless, also on an early return.
    CVariantArg() { VariantInit(&value); }
    CVariantArg(const CVariantArg&) = delete;
    CVariantArg& operator=(const CVariantArg&) = delete;
    ~CVariantArg() { VariantClear(&value); }
    VARIANT value;
};

}  // namespace

CWebBrowserEngine::CWebBrowserEngine(IBrowserEngineEvents* events)
    : m_events(events),
      m_sink(new CWebBrowserEventSink(this)),
      m_docHandler(new CWebBrowserDocHandler()),
      m_alive(std::make_shared<bool>(true)) {}

// The flag falls first, so a Deliver, Navigate or Create still on the stack sees through its own
// copy that the members are gone. The window goes before the sink and the handler it works with
// are given up, and OLE is closed last, once these COM objects have been let go.
CWebBrowserEngine::~CWebBrowserEngine() {
    *m_alive = false;
    m_host.Destroy();
    m_sink->Detach();
    m_sink->Release();
    m_docHandler->Release();
    if (m_oleInitialized) OleUninitialize();
}

HWND CWebBrowserEngine::Create(HWND parent, const RECT& rect, const std::wstring& url) {
    if (m_host.Window()) return nullptr;  // one window per engine
    // A success, S_FALSE for an already initialized thread included, must be balanced by one
    // OleUninitialize; after a failure the flag stays false, so the destructor skips that call and
    // a later Create tries again.
    if (!m_oleInitialized) m_oleInitialized = SUCCEEDED(OleInitialize(nullptr));
    HWND hwnd = m_host.Create(parent, rect, url, m_sink);
    // Files dropped on the page must not be opened by the browser until the view says so.
    SetDropTarget(false);
    if (hwnd && HasControl() && !url.empty()) {
        const std::shared_ptr<bool> alive = m_alive;
        Navigate(url, std::vector<uint8_t>(), std::wstring());
        // The engine died inside Navigate, so no member may be read and the handle is not passed
        // on.
        if (!*alive) return nullptr;
    }
    return hwnd;
}

bool CWebBrowserEngine::HasControl() const { return m_host.Browser() != nullptr; }

bool CWebBrowserEngine::Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                                 const std::wstring& headers) {
    // The control fires its first events inside Navigate2, and a handler may destroy the window
    // or this engine there; the reference and the token keep what is used afterwards valid.
    ComPtr<IWebBrowser2> browser = m_host.Browser();
    if (!browser) return false;
    const std::shared_ptr<bool> alive = m_alive;
    CVariantArg target, empty;
    if (FAILED(MakeTextVariant(url, &target.value))) return false;
    // Headers go out only with a body; a plain navigation ignores them.
    if (postData.empty()) {
        if (FAILED(browser->Navigate2(&target.value, &empty.value, &empty.value, &empty.value,
                                      &empty.value)))
            return false;
    } else {
        CVariantArg body, head;
        if (FAILED(MakeBytesVariant(postData, &body.value))) return false;
        if (!headers.empty() && FAILED(MakeTextVariant(headers, &head.value))) return false;
        // A refused POST is not noticed: the page reports its own outcome.
        browser->Navigate2(&target.value, &empty.value, &empty.value, &body.value, &head.value);
    }
    // The flag is tested first because m_host and m_silent belong to an engine that may be gone.
    // Setting silence here also covers a SetSilent made before the control existed.
    if (*alive && m_host.Browser()) browser->put_Silent(m_silent ? VARIANT_TRUE : VARIANT_FALSE);
    return true;
}

void CWebBrowserEngine::Refresh() {
    if (IWebBrowser2* browser = m_host.Browser()) browser->Refresh();
}

void CWebBrowserEngine::SetSilent(bool silent) {
    m_silent = silent;
    if (IWebBrowser2* browser = m_host.Browser())
        browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
}

void CWebBrowserEngine::SetZoom(double scale) {
    // Adding 0.5 before the cut rounds positive scales to the nearest percent: 0.667 gives 67.2
    // and so 67.
    m_zoomPercent = static_cast<int>(scale * 100.0 + 0.5);
    ApplyZoom();
}

void CWebBrowserEngine::ApplyZoom() {
    IWebBrowser2* browser = m_host.Browser();
    if (browser == nullptr) return;
    // The control's own zoom of layout, text and pictures; a document not yet there takes it
    // when its navigation completes.
    VARIANT percent;
    VariantInit(&percent);
    percent.vt = VT_I4;
    percent.lVal = m_zoomPercent;
    browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &percent, nullptr);
}

// Unlike silence and zoom, this is not remembered: a call without a control is lost.
void CWebBrowserEngine::SetDropTarget(bool enabled) {
    if (IWebBrowser2* browser = m_host.Browser())
        browser->put_RegisterAsDropTarget(enabled ? VARIANT_TRUE : VARIANT_FALSE);
}

void CWebBrowserEngine::FocusDocument() { FocusBrowserDocument(m_host.Browser()); }

void CWebBrowserEngine::HideScrollBars(BrowserFrameId frame) {
    // The id is a bare pointer, so it may be used as an object only after this check.
    if (IsLiveFrame(frame))
        HideBrowserScrollBars(static_cast<IDispatch*>(const_cast<void*>(frame)));
}

void CWebBrowserEngine::SetHostLook(const BrowserHostLook& look) { m_docHandler->SetLook(look); }

LRESULT CWebBrowserEngine::TranslateAccelerator(MSG* msg) {
    return m_host.TranslateAccelerator(msg) ? 1 : 0;
}

BrowserFrameId CWebBrowserEngine::TopFrame() const { return m_host.BrowserObject(); }

const std::vector<uint8_t>& CWebBrowserEngine::LastPostData() const {
    return m_sink->LastPostData();
}

const std::wstring& CWebBrowserEngine::LastHeaders() const { return m_sink->LastHeaders(); }

template <class Report>
bool CWebBrowserEngine::Deliver(BrowserFrameId frame, Report report) {
    if (!m_events) return true;
    const std::shared_ptr<bool> alive = m_alive;
    // Events can nest, so the ids form a stack: a report that triggers another event finds its own
    // frame on top again afterwards. The pop must wait for the flag, as the vector dies with the
    // engine.
    m_framesInFlight.push_back(frame);
    report();
    if (!*alive) return false;
    m_framesInFlight.pop_back();
    return true;
}

bool CWebBrowserEngine::IsLiveFrame(BrowserFrameId frame) const {
    // Events without a frame push null, so null has to be turned away before the search. The
    // comparison is by address alone and never touches a stale object.
    if (!frame || !HasControl()) return false;
    return frame == TopFrame() || std::find(m_framesInFlight.begin(), m_framesInFlight.end(),
                                            frame) != m_framesInFlight.end();
}

void CWebBrowserEngine::OnBeforeNavigate(BrowserFrameId frame, const std::wstring& url,
                                         bool userGesture, bool* cancel) {
    Deliver(frame, [&] { m_events->OnBeforeNavigate(frame, url, userGesture, cancel); });
}

void CWebBrowserEngine::OnNewWindow(const std::wstring& url, bool hasUrl, bool userGesture,
                                    bool* cancel) {
    Deliver(nullptr, [&] { m_events->OnNewWindow(url, hasUrl, userGesture, cancel); });
}

void CWebBrowserEngine::OnNavigateComplete(BrowserFrameId frame, const std::wstring& url) {
    if (!Deliver(frame, [&] { m_events->OnNavigateComplete(frame, url); })) return;
    // Every new document starts with the container's answers; it gets ours once it exists.
    InstallDocumentUIHandler(m_host.Browser(), m_docHandler);
    // A zoom of 100 is not sent again here, and a frame's navigation leaves the page's zoom alone.
    if (m_zoomPercent != 100 && frame == TopFrame()) ApplyZoom();
}

void CWebBrowserEngine::OnDocumentComplete(BrowserFrameId frame, const std::wstring& url) {
    Deliver(frame, [&] { m_events->OnDocumentComplete(frame, url); });
}

void CWebBrowserEngine::OnNavigateError(BrowserFrameId frame, const std::wstring& url,
                                        HRESULT status, bool* cancel) {
    Deliver(frame, [&] { m_events->OnNavigateError(frame, url, status, cancel); });
}

void CWebBrowserEngine::OnTitleChange(const std::wstring& title) {
    Deliver(nullptr, [&] { m_events->OnTitleChange(title); });
}

// The engine keeps events as a plain pointer, so a receiver that is not null has to stay valid for
// as long as the engine can report.
std::unique_ptr<IBrowserEngine> CreateBrowserEngine(IBrowserEngineEvents* events) {
    return std::make_unique<CWebBrowserEngine>(events);
}
