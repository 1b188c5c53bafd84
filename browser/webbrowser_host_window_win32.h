// The child window the WebBrowser control lives in: a window class of our own, the control
// created and activated in place inside it, its event connection, and its size kept equal to
// the window's client area. Destroying the window (directly or with its parent) disconnects
// the events and closes and releases the control.
#pragma once

#include <string>

#include "platform/win32.h"

#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>
#include <wrl/client.h>

class CWebBrowserClientSite;

class CWebBrowserHostWindow {
public:
    CWebBrowserHostWindow() = default;
    CWebBrowserHostWindow(const CWebBrowserHostWindow&) = delete;
    CWebBrowserHostWindow& operator=(const CWebBrowserHostWindow&) = delete;
    ~CWebBrowserHostWindow();

    // Creates the window (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) at rect in parent's client
    // coordinates and the control inside it, with eventSink connected to the control's
    // DWebBrowserEvents2. Returns the window, or null when no window could be created; a
    // window whose control could not be created or connected has no Browser().
    HWND Create(HWND parent, const RECT& rect, const std::wstring& text, IDispatch* eventSink);
    // Destroys the window if it still exists.
    void Destroy();

    HWND Window() const { return m_hwnd; }
    // The control; null when there is none (never created, or the window is gone).
    IWebBrowser2* Browser() const { return m_browser.Get(); }
    // The control as its events name it: the browser object of the top-level page.
    IDispatch* BrowserObject() const { return m_browserObject.Get(); }
    // Lets the active control translate a keyboard or mouse message; true when it did.
    bool TranslateAccelerator(MSG* msg);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateControl(IDispatch* eventSink);
    void ReleaseControl();
    void FitControl();

    HWND m_hwnd = nullptr;
    CWebBrowserClientSite* m_site = nullptr;
    Microsoft::WRL::ComPtr<IOleObject> m_object;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> m_inPlace;
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> m_active;
    Microsoft::WRL::ComPtr<IWebBrowser2> m_browser;
    Microsoft::WRL::ComPtr<IDispatch> m_browserObject;
    Microsoft::WRL::ComPtr<IConnectionPoint> m_events;
    DWORD m_cookie = 0;
};
