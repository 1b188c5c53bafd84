#include "browser/webbrowser_event_sink_win32.h"

#include <exdisp.h>
#include <exdispid.h>

#include "browser/webbrowser_variant_win32.h"

namespace {

// NewWindow3's flag for a window the player asked for (NWMF_USERINITIATED).
constexpr long kNewWindowUserInitiated = 0x2;

// Event arguments arrive last first; index counts them in the event's own order.
const VARIANT* Arg(const DISPPARAMS& params, UINT index) {
    if (!params.rgvarg || index >= params.cArgs) return nullptr;
    return &params.rgvarg[params.cArgs - 1 - index];
}

BrowserFrameId FrameArg(const DISPPARAMS& params, UINT index) {
    return VariantArgDispatch(Arg(params, index));
}

// The control presets Cancel to false; only a cancel is written back, so an event the view
// leaves alone keeps whatever the control chose.
void WriteCancel(const DISPPARAMS& params, UINT index, bool cancel) {
    if (!cancel) return;
    if (VARIANT_BOOL* out = VariantArgBoolRef(Arg(params, index))) *out = VARIANT_TRUE;
}

}  // namespace

CWebBrowserEventSink::CWebBrowserEventSink(IBrowserEngineEvents* target) : m_target(target) {}

void CWebBrowserEventSink::Detach() { m_target = nullptr; }

HRESULT CWebBrowserEventSink::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(DWebBrowserEvents2)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CWebBrowserEventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CWebBrowserEventSink::Release() {
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT CWebBrowserEventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CWebBrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CWebBrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT CWebBrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO*, UINT*) {
    if (!params) return E_INVALIDARG;
    // A handler may tear the engine down from inside its event (a form closing its window);
    // the sink must outlive the call that is still running in it.
    AddRef();
    if (m_target) Dispatch(id, *params);
    Release();
    return S_OK;
}

void CWebBrowserEventSink::Dispatch(DISPID id, const DISPPARAMS& params) {
    switch (id) {
        case DISPID_BEFORENAVIGATE2:
            BeforeNavigate2(params);
            break;
        case DISPID_NEWWINDOW2: {
            if (params.cArgs < 2) return;
            bool cancel = false;
            // The older request says nothing of who asked for the window.
            m_target->OnNewWindow(std::wstring(), false, false, &cancel);
            WriteCancel(params, 1, cancel);
            break;
        }
        case DISPID_NEWWINDOW3: {
            if (params.cArgs < 5) return;
            bool cancel = false;
            long flags = 0;
            const bool userInitiated =
                VariantArgLong(Arg(params, 2), &flags) && (flags & kNewWindowUserInitiated) != 0;
            m_target->OnNewWindow(VariantArgText(Arg(params, 4)), true, userInitiated, &cancel);
            WriteCancel(params, 1, cancel);
            break;
        }
        case DISPID_NAVIGATECOMPLETE2:
            if (params.cArgs >= 2)
                m_target->OnNavigateComplete(FrameArg(params, 0), VariantArgText(Arg(params, 1)));
            break;
        case DISPID_DOCUMENTCOMPLETE:
            if (params.cArgs >= 2)
                m_target->OnDocumentComplete(FrameArg(params, 0), VariantArgText(Arg(params, 1)));
            break;
        case DISPID_NAVIGATEERROR:
            NavigateError(params);
            break;
        case DISPID_TITLECHANGE:
            if (params.cArgs >= 1) m_target->OnTitleChange(VariantArgText(Arg(params, 0)));
            break;
        default:
            break;
    }
}

// browser object, URL, flags, target frame name, post data, headers, Cancel
void CWebBrowserEventSink::BeforeNavigate2(const DISPPARAMS& params) {
    if (params.cArgs < 7) return;
    m_lastPostData = VariantArgBytes(Arg(params, 4));
    m_lastHeaders = VariantArgText(Arg(params, 5));
    bool cancel = false;
    // The control does not say whether the player asked for a navigation.
    m_target->OnBeforeNavigate(FrameArg(params, 0), VariantArgText(Arg(params, 1)), false, &cancel);
    WriteCancel(params, 6, cancel);
}

// browser object, URL, target frame name, status code, Cancel
void CWebBrowserEventSink::NavigateError(const DISPPARAMS& params) {
    if (params.cArgs < 5) return;
    long status = 0;
    if (!VariantArgLong(Arg(params, 3), &status))
        status = E_FAIL;  // a failure whose cause the control did not say is still a failure
    bool cancel = false;
    m_target->OnNavigateError(FrameArg(params, 0), VariantArgText(Arg(params, 1)),
                              static_cast<HRESULT>(status), &cancel);
    WriteCancel(params, 4, cancel);
}
