// The seam between the browser view's policy and the web engine that shows the pages: the
// system WebBrowser control on Windows, WebKitGTK on Linux, and a scripted engine that
// replays events in the order the system control sends them (tests, headless runs).
// The engine only reports and executes; every decision is the view's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

// Identifies the document an event belongs to: the top-level page or one of its frames. The
// view compares them for equality only.
typedef const void* BrowserFrameId;

// What the engine reports, synchronously, on the user-interface thread. Out parameters start
// false; the engine acts on them when the call returns.
class IBrowserEngineEvents {
public:
    // A navigation of the page or of a frame is about to start. userGesture: the engine knows
    // it for the answer to the player's click or key (false when it cannot tell). cancel
    // stops it.
    virtual void OnBeforeNavigate(BrowserFrameId frame, const std::wstring& url, bool userGesture,
                                  bool* cancel) = 0;
    // The page asks for a new window. url is empty when the engine cannot tell it (the older
    // form of the request); userGesture as above; cancel stops the engine from opening a
    // window of its own.
    virtual void OnNewWindow(const std::wstring& url, bool hasUrl, bool userGesture,
                             bool* cancel) = 0;
    // A navigation of the page or a frame has been committed.
    virtual void OnNavigateComplete(BrowserFrameId frame, const std::wstring& url) = 0;
    // A document (page or frame) has finished loading.
    virtual void OnDocumentComplete(BrowserFrameId frame, const std::wstring& url) = 0;
    // A navigation failed with the given status (E_ABORT when it was cancelled). cancel
    // suppresses the engine's own error page.
    virtual void OnNavigateError(BrowserFrameId frame, const std::wstring& url, HRESULT status,
                                 bool* cancel) = 0;
    virtual void OnTitleChange(const std::wstring& title) = 0;
    // The process that ran the page has ended (killed, out of memory, crashed): the view shows
    // nothing live until it navigates again. Engines whose pages run in the launcher's own
    // process never report it.
    virtual void OnPageProcessEnded() = 0;
    // The keyboard has gone past the page's last focusable element (forward) or its first
    // (backward): the window's own controls come next. Engines that hand such a Tab back
    // unconsumed from TranslateAccelerator instead never report it.
    virtual void OnFocusLeaving(bool /*forward*/) {}

protected:
    ~IBrowserEngineEvents() = default;
};

// How the page looks and behaves inside the skin; the engine applies it to every document.
struct BrowserHostLook {
    bool hideScrollBars = true;
};

class IBrowserEngine {
public:
    virtual ~IBrowserEngine() = default;

    // Creates the engine's child window inside parent at rect (parent client coordinates) and
    // starts loading url. Returns the child window, or null when no engine could be created.
    virtual HWND Create(HWND parent, const RECT& rect, const std::wstring& url) = 0;
    // False when there is no engine behind the view (creation failed).
    virtual bool HasControl() const = 0;
    // A GET when postData is empty, else a form POST of exactly those bytes with headers.
    // False when the engine refuses a GET.
    virtual bool Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                          const std::wstring& headers) = 0;
    virtual void Refresh() = 0;
    // The page is not needed for a while (its window stays hidden until the next Navigate):
    // an engine whose pages live in a process of their own ends that process, giving its
    // memory back; the next Navigate starts a new one. Nothing to do for an engine that keeps
    // its pages in this process.
    virtual void ReleasePage() {}
    // No dialogs of the engine's own (script errors, alerts).
    virtual void SetSilent(bool silent) = 0;
    // Files dropped on the page are not opened when this is off.
    virtual void SetDropTarget(bool enabled) = 0;
    virtual void FocusDocument() = 0;
    // Removes the scroll bars of one document (the page or a frame).
    virtual void HideScrollBars(BrowserFrameId frame) = 0;
    virtual void SetHostLook(const BrowserHostLook& look) = 0;
    // Draws the page (text, pictures and layout) at scale, the scale of the window around it;
    // 1 is the page's own size. It holds for the pages loaded later too.
    virtual void SetZoom(double scale) = 0;
    // Gives the engine a keyboard or mouse message meant for its window; nonzero when it
    // consumed the message.
    virtual LRESULT TranslateAccelerator(MSG* msg) = 0;
    // The identity the engine gives the top-level page in its events; every other identity
    // is a frame's. Null while there is no page.
    virtual BrowserFrameId TopFrame() const = 0;
};

// The engine of this build for a view whose events go to events.
std::unique_ptr<IBrowserEngine> CreateBrowserEngine(IBrowserEngineEvents* events);
