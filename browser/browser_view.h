// A web page inside a skinned form: the child window of the browser engine, navigation with
// an optional form POST, the URL last seen, keyboard focus and accelerators for the page, and
// the browser policy: which engine events reach the form as web notifications, which
// navigations are let through, vetoed or blocked, and how the page looks inside the skin.
//
// Calling order of every form: construct as a member, Create once the form's window exists,
// notifications.Subscribe, blockNewWindows = true, Navigate. The window goes with the form's
// window; the view is never created twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32.h"
#include "browser/browser_engine.h"
#include "browser/web_notify.h"

class CBrowserView : private IBrowserEngineEvents {
public:
    CBrowserView();
    ~CBrowserView();
    CBrowserView(const CBrowserView&) = delete;
    CBrowserView& operator=(const CBrowserView&) = delete;

    // Creates the engine's child window inside parent at rect (parent client coordinates),
    // loading url. Null when no engine could be created; the view then stays harmless.
    HWND Create(const std::wstring& url, const RECT& rect, HWND parent);
    // A GET when postData is empty, else a form POST of exactly those bytes. The URL is
    // recorded even when the engine cannot be reached. False when there is no engine or it
    // refused a GET (a refused POST is not noticed).
    bool Navigate(const std::wstring& url, const std::string& postData);
    void Refresh();
    // The page drawn at the window's scale (IBrowserEngine::SetZoom).
    void SetZoom(double scale);
    // See IBrowserEngine::ReleasePage: until the next Navigate the view shows nothing.
    void ReleasePage();
    std::wstring GetUrl() const { return url; }
    void FocusDocument();
    // Keyboard (0x100-0x109) and mouse (0x200-0x20E) messages for the view's window or one of
    // its descendants go to the engine first; nonzero when it consumed the message.
    LRESULT PreTranslateMessage(MSG* msg);
    HWND GetHwnd() const { return m_hwnd; }
    // The engine behind the view (null before Create); tests reach the scripted engine here.
    IBrowserEngine* Engine() const { return m_engine.get(); }

    CWebNotify notifications;
    // Set by Navigate; cleared by the first navigate-complete that is not "about:blank".
    bool navigationPending = false;
    // The document of that navigate-complete; compared, never dereferenced.
    BrowserFrameId topLevelBrowser = nullptr;
    // The last URL recorded, by Navigate and by before-navigate.
    std::wstring url;
    bool hideScrollBars = true;
    // Reset at each reportable before-navigate; a form sets it to veto that navigation.
    bool cancelNavigation = false;
    // Forms set it: requests to open a new engine window are cancelled.
    bool blockNewWindows = false;
    // A new-window request is being turned into an in-place (and blocked) navigation.
    bool newWindowPending = false;
    // Set at each reportable before-navigate: true when the engine knows the navigation for
    // the page's own, false for a frame's or one it cannot tell yet (an engine that learns it
    // later reports the navigation again). Only the page itself may speak for the launcher.
    bool topLevelNavigation = false;
    // Set at each reported blocked navigation: true when it answers the player's own click or
    // key (for a new window's address, the request's). Only such an address may leave the
    // launcher for the external browser: a page must not open one by itself.
    bool userGesture = false;

    // At most one blocked navigation reaches the form in this many milliseconds, counted apart
    // for those with and without a user gesture; the rest are still cancelled, silently. A
    // report may open a window, and a page must not open them in a loop.
    static constexpr uint64_t kBlockedReportIntervalMs = 2000;
    // Milliseconds of a monotonic clock; tests replace it to step through time.
    void SetClockForTesting(std::function<uint64_t()> clock) { m_clock = std::move(clock); }

private:
    void OnBeforeNavigate(BrowserFrameId frame, const std::wstring& target, bool gesture,
                          bool* cancel) override;
    void OnNewWindow(const std::wstring& target, bool hasUrl, bool gesture, bool* cancel) override;
    void OnNavigateComplete(BrowserFrameId frame, const std::wstring& target) override;
    void OnDocumentComplete(BrowserFrameId frame, const std::wstring& target) override;
    void OnNavigateError(BrowserFrameId frame, const std::wstring& target, HRESULT status,
                         bool* cancel) override;
    void OnTitleChange(const std::wstring& title) override;
    void OnPageProcessEnded() override;
    void OnFocusLeaving(bool forward) override;

    bool HasControl() const { return m_engine != nullptr && m_engine->HasControl(); }
    void GiveLook();
    LPARAM Self() { return reinterpret_cast<LPARAM>(this); }
    void ReportBlocked(bool gesture);

    HWND m_hwnd = nullptr;
    std::function<uint64_t()> m_clock;
    struct CReportPace {
        bool reported = false;
        uint64_t lastMs = 0;
    };
    // Blocked reports without and with a user gesture.
    CReportPace m_blockedPace[2];
    // Whether the new-window request behind newWindowPending answered a user gesture.
    bool m_newWindowGesture = false;
    // Last member: destroyed first, so the engine never reports into a half-destroyed view.
    std::unique_ptr<IBrowserEngine> m_engine;
};
