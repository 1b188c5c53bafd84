#include "browser/webbrowser_doc_handler_win32.h"

HRESULT CWebBrowserDocHandler::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == __uuidof(IDocHostUIHandler)) {
        *object = static_cast<IDocHostUIHandler*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CWebBrowserDocHandler::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CWebBrowserDocHandler::Release() {
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

// S_FALSE: the browser shows its standard menu; S_OK: none is shown. Edit fields and
// selected text keep theirs (cut, copy, paste); the page's own menu offers Back, Forward and
// Refresh, which take the page where the launcher never sees it (Back to the blank page it
// started on, for good), and images and links offer downloads past the executable check.
HRESULT CWebBrowserDocHandler::ShowContextMenu(DWORD id, POINT*, IUnknown*, IDispatch*) {
    return id == CONTEXT_MENU_CONTROL || id == CONTEXT_MENU_TEXTSELECT ? S_FALSE : S_OK;
}

HRESULT CWebBrowserDocHandler::GetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = sizeof(DOCHOSTUIINFO);
    info->dwFlags |=
        DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
    if (m_look.hideScrollBars) info->dwFlags |= DOCHOSTUIFLAG_SCROLL_NO;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

HRESULT CWebBrowserDocHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                      IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    return E_NOTIMPL;
}

HRESULT CWebBrowserDocHandler::HideUI() { return S_OK; }

HRESULT CWebBrowserDocHandler::UpdateUI() { return S_OK; }

HRESULT CWebBrowserDocHandler::EnableModeless(BOOL) { return E_NOTIMPL; }

HRESULT CWebBrowserDocHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CWebBrowserDocHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CWebBrowserDocHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return E_NOTIMPL;
}

// The browser handles its own accelerator keys.
HRESULT CWebBrowserDocHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return E_NOTIMPL; }

// No registry key of the host's own.
HRESULT CWebBrowserDocHandler::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) *key = nullptr;
    return S_OK;
}

HRESULT CWebBrowserDocHandler::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement) *replacement = nullptr;
    return E_NOTIMPL;
}

// Pages get no window.external: no form supplies one.
HRESULT CWebBrowserDocHandler::GetExternal(IDispatch** external) {
    if (!external) return E_POINTER;
    *external = nullptr;
    return S_OK;
}

HRESULT CWebBrowserDocHandler::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CWebBrowserDocHandler::FilterDataObject(IDataObject*, IDataObject** replacement) {
    if (replacement) *replacement = nullptr;
    return E_NOTIMPL;
}
