// The DWebBrowserEvents2 sink: an automation object the WebBrowser control calls through its
// connection point. It decodes the events the launcher reacts to into engine events and writes
// the Cancel answers back into the control's out-arguments; every other event is accepted and
// ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser_engine.h"

#include <oaidl.h>

class CWebBrowserEventSink final : public IDispatch {
public:
    // Starts with one reference, the creator's. Events go to target until Detach.
    explicit CWebBrowserEventSink(IBrowserEngineEvents* target);

    // Events that still arrive afterwards (the control may hold the sink a little longer than
    // the connection) are ignored.
    void Detach();

    // The body and headers of the last BeforeNavigate2: what a POST put on the wire.
    const std::vector<uint8_t>& LastPostData() const { return m_lastPostData; }
    const std::wstring& LastHeaders() const { return m_lastHeaders; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: events arrive by DISPID; there is no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override;

private:
    ~CWebBrowserEventSink() = default;

    void Dispatch(DISPID id, const DISPPARAMS& params);
    void BeforeNavigate2(const DISPPARAMS& params);
    void NavigateError(const DISPPARAMS& params);

    LONG m_refs = 1;
    IBrowserEngineEvents* m_target;
    std::vector<uint8_t> m_lastPostData;
    std::wstring m_lastHeaders;
};
