#include "browser/webbrowser_client_site_win32.h"

CWebBrowserClientSite::CWebBrowserClientSite(HWND host) : m_host(host) {}

HRESULT CWebBrowserClientSite::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    IUnknown* face = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        face = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        face = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        face = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == __uuidof(IDocHostUIHandler))
        face = static_cast<IDocHostUIHandler*>(this);
    else if (riid == IID_IOleCommandTarget)
        face = static_cast<IOleCommandTarget*>(this);
    if (!face) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    face->AddRef();
    *object = face;
    return S_OK;
}

ULONG CWebBrowserClientSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CWebBrowserClientSite::Release() {
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

// --- IOleClientSite: the control is not persisted and has no container document.

HRESULT CWebBrowserClientSite::SaveObject() { return E_NOTIMPL; }

HRESULT CWebBrowserClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CWebBrowserClientSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT CWebBrowserClientSite::ShowObject() { return S_OK; }

HRESULT CWebBrowserClientSite::OnShowWindow(BOOL) { return S_OK; }

HRESULT CWebBrowserClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow

HRESULT CWebBrowserClientSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = m_host;
    return m_host ? S_OK : E_FAIL;
}

HRESULT CWebBrowserClientSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// --- IOleInPlaceSite: the control fills the host window's client area.

HRESULT CWebBrowserClientSite::CanInPlaceActivate() { return m_host ? S_OK : S_FALSE; }

HRESULT CWebBrowserClientSite::OnInPlaceActivate() { return S_OK; }

HRESULT CWebBrowserClientSite::OnUIActivate() { return S_OK; }

HRESULT CWebBrowserClientSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                                LPRECT pos, LPRECT clip,
                                                LPOLEINPLACEFRAMEINFO info) {
    if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *doc = nullptr;  // no document window between the frame and the control
    RECT client = {0, 0, 0, 0};
    if (m_host) GetClientRect(m_host, &client);
    *pos = client;
    *clip = client;
    // cb is the caller's; the rest describes a frame with no menu and no accelerators.
    info->fMDIApp = FALSE;
    info->hwndFrame = m_host ? GetAncestor(m_host, GA_ROOT) : nullptr;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT CWebBrowserClientSite::Scroll(SIZE) { return E_NOTIMPL; }

HRESULT CWebBrowserClientSite::OnUIDeactivate(BOOL) { return S_OK; }

HRESULT CWebBrowserClientSite::OnInPlaceDeactivate() { return S_OK; }

HRESULT CWebBrowserClientSite::DiscardUndoState() { return E_NOTIMPL; }

HRESULT CWebBrowserClientSite::DeactivateAndUndo() { return E_NOTIMPL; }

// The host window decides the control's size (WM_SIZE); the control does not resize itself.
HRESULT CWebBrowserClientSite::OnPosRectChange(LPCRECT) { return S_OK; }

// --- IOleInPlaceUIWindow / IOleInPlaceFrame: no toolbars, menus or status bar to share.

HRESULT CWebBrowserClientSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }

HRESULT CWebBrowserClientSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

HRESULT CWebBrowserClientSite::SetBorderSpace(LPCBORDERWIDTHS widths) {
    return widths ? INPLACE_E_NOTOOLSPACE : S_OK;
}

HRESULT CWebBrowserClientSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

HRESULT CWebBrowserClientSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }

HRESULT CWebBrowserClientSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }

HRESULT CWebBrowserClientSite::RemoveMenus(HMENU) { return E_NOTIMPL; }

HRESULT CWebBrowserClientSite::SetStatusText(LPCOLESTR) { return S_OK; }

HRESULT CWebBrowserClientSite::EnableModeless(BOOL) { return S_OK; }

HRESULT CWebBrowserClientSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// --- IDocHostUIHandler, the container's answers.

// S_OK: the host "showed" its menu, so the browser shows none.
HRESULT CWebBrowserClientSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
    return S_OK;
}

// The browser keeps the information it preset.
HRESULT CWebBrowserClientSite::GetHostInfo(DOCHOSTUIINFO* info) { return info ? S_OK : E_POINTER; }

// The host has no menus or toolbars of its own to merge.
HRESULT CWebBrowserClientSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                      IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    return S_OK;
}

HRESULT CWebBrowserClientSite::HideUI() { return S_OK; }

HRESULT CWebBrowserClientSite::UpdateUI() { return S_OK; }

HRESULT CWebBrowserClientSite::OnDocWindowActivate(BOOL) { return S_OK; }

HRESULT CWebBrowserClientSite::OnFrameWindowActivate(BOOL) { return S_OK; }

HRESULT CWebBrowserClientSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }

// S_FALSE: not handled here, so the browser still handles its own accelerator keys.
HRESULT CWebBrowserClientSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }

HRESULT CWebBrowserClientSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) *key = nullptr;
    return S_OK;
}

// No drop target of the host's own: the browser keeps its own, and whether it takes drops at all
// is its RegisterAsDropTarget property.
HRESULT CWebBrowserClientSite::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement) *replacement = nullptr;
    return E_NOTIMPL;
}

HRESULT CWebBrowserClientSite::GetExternal(IDispatch** external) {
    if (!external) return E_POINTER;
    *external = nullptr;
    return S_OK;
}

HRESULT CWebBrowserClientSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CWebBrowserClientSite::FilterDataObject(IDataObject*, IDataObject** replacement) {
    if (replacement) *replacement = nullptr;
    return E_NOTIMPL;
}
