/*
 * Keeps a WebBrowser control inside a child window and ties its life to that window. Create passes
 * the object to the window as a creation parameter; WindowProc stores it in the window's user data
 * and routes later messages through it to HandleMessage. CreateControl fills the COM members step
 * by step, and ReleaseControl empties them after a failed creation, on WM_DESTROY, or when
 * DestroyWindow fails. Since the window points back at the object, the object must stay at one
 * address while the window exists.
 */
#include "browser/webbrowser_host_window_win32.h"

#include "browser/webbrowser_client_site_win32.h"
#include "browser/webbrowser_document_win32.h"

using Microsoft::WRL::ComPtr;

namespace {

const wchar_t kHostClassName[] = L"ZemrathWebBrowserHost";

// Success is remembered for the process, while a failure is not, so the next Create tries again.
bool RegisterHostClass(WNDPROC proc) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostClassName;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

}  // namespace

CWebBrowserHostWindow::~CWebBrowserHostWindow() { Destroy(); }

HWND CWebBrowserHostWindow::Create(HWND parent, const RECT& rect, const std::wstring& text,
                                   IDispatch* eventSink) {
    if (m_hwnd || !RegisterHostClass(&CWebBrowserHostWindow::WindowProc)) return nullptr;
    HWND hwnd =
        CreateWindowExW(0, kHostClassName, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                        nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd) return nullptr;
    // CreateControl may stop with some members already set; ReleaseControl copes with each one
    // missing and leaves a window without a control.
    if (!CreateControl(eventSink)) ReleaseControl();
    return hwnd;
}

void CWebBrowserHostWindow::Destroy() {
    if (!m_hwnd) return;
    // On success WM_DESTROY and WM_NCDESTROY have been handled before the call returns, so the
    // control is released and m_hwnd is null already.
    if (!DestroyWindow(m_hwnd)) {
        // Not destroyable from here (another thread owns it): cut the window loose from this
        // object so that no later message reaches freed memory.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        ReleaseControl();
        m_hwnd = nullptr;
    }
}

bool CWebBrowserHostWindow::TranslateAccelerator(MSG* msg) {
    return msg && m_active && m_active->TranslateAccelerator(msg) == S_OK;
}

LRESULT CALLBACK CWebBrowserHostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CWebBrowserHostWindow*>(
            reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // HandleMessage needs m_hwnd while CreateWindowExW is still running, so it cannot wait for
        // the return value.
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CWebBrowserHostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The last message a window gets: after it neither side may point at the other. m_hwnd is
    // cleared by then, so the default handling takes hwnd.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT CWebBrowserHostWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            FitControl();
            return 0;
        case WM_SETFOCUS:
            FocusBrowserDocument(m_browser.Get());
            return 0;
        case WM_DESTROY:
            // Child windows still exist at WM_DESTROY, so the control can deactivate inside an
            // intact parent.
            ReleaseControl();
            return 0;
        default:
            return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

bool CWebBrowserHostWindow::CreateControl(IDispatch* eventSink) {
    if (FAILED(CoCreateInstance(__uuidof(WebBrowser), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&m_object))))
        return false;
    m_site = new CWebBrowserClientSite(m_hwnd);
    IOleClientSite* site = static_cast<IOleClientSite*>(m_site);
    if (FAILED(m_object->SetClientSite(site))) return false;
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(m_object.As(&persist))) persist->InitNew();
    RECT client;
    GetClientRect(m_hwnd, &client);
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, m_hwnd, &client)))
        return false;
    if (FAILED(m_object.As(&m_browser)) || FAILED(m_browser.As(&m_browserObject))) return false;
    // Both are optional: without m_inPlace FitControl does nothing, and without m_active
    // TranslateAccelerator returns false.
    m_object.As(&m_inPlace);
    m_object.As(&m_active);
    // A browser whose events do not reach the engine would navigate past every veto, so
    // without the connection there is no control at all.
    ComPtr<IConnectionPointContainer> points;
    if (!eventSink || FAILED(m_object.As(&points)) ||
        FAILED(points->FindConnectionPoint(__uuidof(DWebBrowserEvents2), &m_events)) ||
        FAILED(m_events->Advise(eventSink, &m_cookie))) {
        m_events.Reset();
        m_cookie = 0;
        return false;
    }
    // A WM_SIZE that came before m_inPlace was set changed nothing, so the control is fitted once
    // here.
    FitControl();
    return true;
}

void CWebBrowserHostWindow::ReleaseControl() {
    // Everything is taken off the members before the control is called: closing it may call
    // back into this window, which must already see no control.
    ComPtr<IConnectionPoint> events;
    events.Swap(m_events);
    const DWORD cookie = m_cookie;
    m_cookie = 0;
    ComPtr<IOleInPlaceObject> inPlace;
    inPlace.Swap(m_inPlace);
    ComPtr<IOleObject> object;
    object.Swap(m_object);
    m_active.Reset();
    m_browserObject.Reset();
    m_browser.Reset();
    CWebBrowserClientSite* site = m_site;
    m_site = nullptr;

    // Events are cut first, so that deactivating and closing raise none in the sink.
    if (events && cookie) events->Unadvise(cookie);
    if (inPlace) inPlace->InPlaceDeactivate();
    if (object) {
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
    }
    if (site) {
        // The control may still hold a reference to the site, so Release alone need not end it;
        // Detach comes first.
        site->Detach();
        site->Release();
    }
}

void CWebBrowserHostWindow::FitControl() {
    if (!m_inPlace || !m_hwnd) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    m_inPlace->SetObjectRects(&client, &client);
}
