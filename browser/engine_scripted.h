// An engine without pages: it records what the view asked of it and lets a test (or a
// headless run) play engine events to the view in the order the system control sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser_engine.h"
#include "browser/engine_window.h"

class CBrowserView;

class CScriptedEngine : public IBrowserEngine, private IEngineWindowOwner {
public:
    explicit CScriptedEngine(IBrowserEngineEvents* events);
    ~CScriptedEngine() override;

    HWND Create(HWND parent, const RECT& rect, const std::wstring& url) override;
    bool HasControl() const override { return m_hwnd != nullptr && !m_destroyed; }
    bool Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                  const std::wstring& headers) override;
    void Refresh() override { ++refreshes; }
    void SetSilent(bool on) override { silent = on; }
    void SetDropTarget(bool enabled) override { dropTarget = enabled; }
    void FocusDocument() override { ++focusRequests; }
    void HideScrollBars(BrowserFrameId frame) override { scrollBarsHidden.push_back(frame); }
    void SetHostLook(const BrowserHostLook& l) override { look = l; }
    void SetZoom(double scale) override { zoom = scale; }
    LRESULT TranslateAccelerator(MSG* msg) override;
    BrowserFrameId TopFrame() const override { return Top(); }

    // --- What the view asked. ---
    struct CNavigation {
        std::wstring url;
        std::vector<uint8_t> body;
        std::wstring headers;
    };
    std::wstring createUrl;
    std::vector<CNavigation> navigations;
    int refreshes = 0;
    double zoom = 1.0;  // the page's zoom as last asked
    int focusRequests = 0;
    bool silent = false;
    bool dropTarget = true;
    std::vector<BrowserFrameId> scrollBarsHidden;
    BrowserHostLook look;
    std::vector<UINT> forwardedMessages;
    // What the engine did on its own: windows it opened for uncancelled new-window requests,
    // error pages it showed for uncancelled errors.
    std::vector<std::wstring> openedWindows;
    int errorPagesShown = 0;

    // --- How it answers. ---
    bool failCreate = false;        // Create gives no window and no control
    bool refuseGet = false;         // Navigate refuses GETs
    LRESULT acceleratorAnswer = 0;  // what TranslateAccelerator returns

    // Documents: the page and its frames (n >= 1).
    static BrowserFrameId Top();
    static BrowserFrameId Frame(int n);

    // --- Single events; the ones with a Cancel answer return it. userGesture: the event
    // answers the player's click or key. ---
    bool BeforeNavigate(BrowserFrameId frame, const std::wstring& url, bool userGesture = false);
    bool NewWindow2(bool userGesture = false);
    bool NewWindow3(const std::wstring& url, bool userGesture = false);
    void NavigateComplete(BrowserFrameId frame, const std::wstring& url);
    void DocumentComplete(BrowserFrameId frame, const std::wstring& url);
    bool NavigateError(BrowserFrameId frame, const std::wstring& url, HRESULT status);
    void TitleChange(const std::wstring& title);
    // The page's process ends (the Linux engine's pages run in a process of their own).
    void PageProcessEnded();
    // Tab (forward) or Shift+Tab goes past the end of the page's focusable elements.
    void FocusLeaves(bool forward) { m_events->OnFocusLeaving(forward); }

    // --- Sequences. ---
    struct CFrameLoad {
        BrowserFrameId frame;
        std::wstring url;
    };
    // The page loads url: before-navigate of the page; unless that is cancelled,
    // navigate-complete of the page, then for each frame before-navigate, navigate-complete
    // and document-complete (a cancelled frame stops there), and last the page's
    // document-complete. A script URL stops after before-navigate, as the control runs it in
    // the current document. False when the page's navigation was cancelled.
    bool LoadPage(const std::wstring& url, const std::vector<CFrameLoad>& frames = {});
    // The page's navigation fails as Wine's control reports every load: before-navigate, then
    // the error with status unless the navigation was cancelled. Returns the error's Cancel
    // answer (false when no error was reported).
    bool FailPage(const std::wstring& url, HRESULT status);
    // The last navigation the view asked for, played through LoadPage. False when there was
    // none or it was cancelled.
    bool PlayLastNavigation();
    // A link or script asks for a new window: NewWindow2, NewWindow3, then the in-place
    // navigation the view started meanwhile, if any, through LoadPage. userGesture: the
    // request answers the player's click (a link with a target, window.open in a click).
    void OpenNewWindow(const std::wstring& url, bool userGesture = false);

private:
    void OnEngineWindowFocus() override { FocusDocument(); }
    void OnEngineWindowDestroy() override { m_destroyed = true; }

    IBrowserEngineEvents* m_events;
    HWND m_hwnd = nullptr;
    bool m_destroyed = false;
};

// The scripted engine of a view, or null when the view has another engine (or none yet).
CScriptedEngine* ScriptedEngineOf(CBrowserView& view);
