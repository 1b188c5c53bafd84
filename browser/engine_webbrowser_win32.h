// The Windows browser engine: the system WebBrowser control in a host window of our own. It
// passes the control's events to the view and carries out what the view decides; besides, it
// gives every navigated document the launcher's UI handler, which the view cannot do itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser_engine.h"
#include "browser/webbrowser_host_window_win32.h"

class CWebBrowserDocHandler;
class CWebBrowserEventSink;

class CWebBrowserEngine final : public IBrowserEngine, private IBrowserEngineEvents {
public:
    // events may be null (nothing is reported).
    explicit CWebBrowserEngine(IBrowserEngineEvents* events);
    CWebBrowserEngine(const CWebBrowserEngine&) = delete;
    CWebBrowserEngine& operator=(const CWebBrowserEngine&) = delete;
    ~CWebBrowserEngine() override;

    HWND Create(HWND parent, const RECT& rect, const std::wstring& url) override;
    bool HasControl() const override;
    bool Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                  const std::wstring& headers) override;
    void Refresh() override;
    void SetSilent(bool silent) override;
    void SetDropTarget(bool enabled) override;
    void FocusDocument() override;
    void HideScrollBars(BrowserFrameId frame) override;
    void SetHostLook(const BrowserHostLook& look) override;
    void SetZoom(double scale) override;
    LRESULT TranslateAccelerator(MSG* msg) override;

    // The frame id the top-level page's events carry; null without a control.
    BrowserFrameId TopFrame() const override;
    // What the control's last before-navigate event carried as body and headers.
    const std::vector<uint8_t>& LastPostData() const;
    const std::wstring& LastHeaders() const;

private:
    // The control's events on their way to the view.
    void OnBeforeNavigate(BrowserFrameId frame, const std::wstring& url, bool userGesture,
                          bool* cancel) override;
    void OnNewWindow(const std::wstring& url, bool hasUrl, bool userGesture, bool* cancel) override;
    void OnNavigateComplete(BrowserFrameId frame, const std::wstring& url) override;
    void ApplyZoom();
    void OnDocumentComplete(BrowserFrameId frame, const std::wstring& url) override;
    void OnNavigateError(BrowserFrameId frame, const std::wstring& url, HRESULT status,
                         bool* cancel) override;
    void OnTitleChange(const std::wstring& title) override;
    // The control runs in this process: its page never ends apart from the launcher.
    void OnPageProcessEnded() override {}

    // Runs report (a call into the view) with frame counted as alive for its duration; false
    // when the view destroyed this engine meanwhile, so that nothing of it may be touched.
    template <class Report>
    bool Deliver(BrowserFrameId frame, Report report);
    // Frame ids are the control's objects: only those of the page and of events still being
    // delivered are known to be alive.
    bool IsLiveFrame(BrowserFrameId frame) const;

    IBrowserEngineEvents* m_events;
    CWebBrowserHostWindow m_host;
    CWebBrowserEventSink* m_sink;
    CWebBrowserDocHandler* m_docHandler;
    std::vector<BrowserFrameId> m_framesInFlight;
    std::shared_ptr<bool> m_alive;
    bool m_oleInitialized = false;
    bool m_silent = true;
    // The page's zoom in percent, given again to every new document.
    int m_zoomPercent = 100;
};
