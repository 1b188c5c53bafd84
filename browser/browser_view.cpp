#include "browser/browser_view.h"

#include <chrono>
#include <vector>

#include "browser/engine_choice.h"
#include "browser/web_address.h"

namespace {

// Comparisons are case-sensitive: a script link written "JavaScript:" is an ordinary
// navigation, and only a lower-case ".exe" is refused.
bool StartsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

constexpr const wchar_t* kFormPostHeaders = L"Content-Type: application/x-www-form-urlencoded\r\n";

bool IsKeyboardMessage(UINT m) { return m >= 0x100 && m <= 0x109; }
bool IsMouseMessage(UINT m) { return m >= 0x200 && m <= 0x20E; }

uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CBrowserView::CBrowserView() : m_clock(SteadyMilliseconds) {}

CBrowserView::~CBrowserView() = default;

HWND CBrowserView::Create(const std::wstring& startUrl, const RECT& rect, HWND parent) {
    if (m_engine) return m_hwnd;
    m_engine = MakeViewEngine(this);
    if (!m_engine) return nullptr;
    GiveLook();
    m_hwnd = m_engine->Create(parent, rect, startUrl);
    // Files dropped on the page must not be opened by the engine.
    if (HasControl()) m_engine->SetDropTarget(false);
    return m_hwnd;
}

void CBrowserView::GiveLook() {
    BrowserHostLook look;
    look.hideScrollBars = hideScrollBars;
    m_engine->SetHostLook(look);
}

bool CBrowserView::Navigate(const std::wstring& target, const std::string& postData) {
    url = target;
    if (!HasControl()) return false;
    GiveLook();
    if (postData.empty()) {
        if (!m_engine->Navigate(target, {}, L"")) return false;
    } else {
        std::vector<uint8_t> body(postData.begin(), postData.end());
        m_engine->Navigate(target, body, kFormPostHeaders);
    }
    // No dialogs of the engine's own: script errors and the like stay quiet.
    m_engine->SetSilent(true);
    navigationPending = true;
    topLevelBrowser = nullptr;
    return true;
}

void CBrowserView::Refresh() {
    if (HasControl()) m_engine->Refresh();
}

void CBrowserView::SetZoom(double scale) {
    if (m_engine != nullptr) m_engine->SetZoom(scale);
}

void CBrowserView::ReleasePage() {
    if (HasControl()) m_engine->ReleasePage();
}

void CBrowserView::FocusDocument() {
    if (!HasControl()) return;
    // In the window in front, the system's keyboard focus goes to the view's window, whose
    // focus hands it to the document: keys then stop at the page, not at the form. A window
    // not in front only prepares its document (setting the focus there would activate it).
    const HWND focus = GetFocus();
    const bool inView = focus != nullptr && (focus == m_hwnd || IsChild(m_hwnd, focus));
    if (!inView && GetForegroundWindow() == GetParent(m_hwnd)) {
        SetFocus(m_hwnd);
        return;
    }
    m_engine->FocusDocument();
}

LRESULT CBrowserView::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr || m_hwnd == nullptr || !m_engine) return 0;
    if (!IsKeyboardMessage(msg->message) && !IsMouseMessage(msg->message)) return 0;
    if (msg->hwnd != m_hwnd && !IsChild(m_hwnd, msg->hwnd)) return 0;
    return m_engine->TranslateAccelerator(msg);
}

void CBrowserView::OnBeforeNavigate(BrowserFrameId frame, const std::wstring& target, bool gesture,
                                    bool* cancel) {
    cancelNavigation = false;
    // Script links and blank pages pass silently, whatever else they contain.
    if (StartsWith(target, L"javascript") || StartsWith(target, L"about:blank")) return;
    url = target;
    topLevelNavigation = frame != nullptr && m_engine != nullptr && frame == m_engine->TopFrame();
    if (newWindowPending || target.find(L".exe") != std::wstring::npos) {
        cancelNavigation = true;
        // The in-place navigation of a new-window request is the view's own: the request
        // itself says whether the player asked for it.
        const bool answered = newWindowPending ? m_newWindowGesture : gesture;
        newWindowPending = false;
        m_newWindowGesture = false;
        ReportBlocked(answered);
    } else {
        notifications.Fire(WN_BEFORE_NAVIGATE, 0, Self());
    }
    if (cancelNavigation) *cancel = true;
}

void CBrowserView::ReportBlocked(bool gesture) {
    // Reports the player asked for are counted apart: a page's own storm must not swallow
    // the player's next click.
    CReportPace& pace = m_blockedPace[gesture ? 1 : 0];
    const uint64_t now = m_clock();
    if (pace.reported && now - pace.lastMs < kBlockedReportIntervalMs) return;
    pace.reported = true;
    pace.lastMs = now;
    userGesture = gesture;
    notifications.Fire(WN_NAVIGATE_BLOCKED, 0, Self());
}

void CBrowserView::OnNewWindow(const std::wstring& target, bool hasUrl, bool gesture,
                               bool* cancel) {
    *cancel = blockNewWindows;
    if (!hasUrl) return;
    // A window for a script or a blank page has nothing to show anywhere else: turned into an
    // in-place navigation it would blank the page, or run in it and leave the next real
    // navigation blocked. Such a request ends here.
    if (IsInDocumentAddress(target)) {
        *cancel = true;
        return;
    }
    // The request becomes an in-place navigation, which before-navigate then blocks and
    // reports with the new window's URL: the form decides where that URL goes.
    newWindowPending = true;
    m_newWindowGesture = gesture;
    Navigate(target, std::string());
}

void CBrowserView::OnNavigateComplete(BrowserFrameId frame, const std::wstring& target) {
    if (!navigationPending || target == L"about:blank") return;
    navigationPending = false;
    topLevelBrowser = frame;
    notifications.Fire(WN_NAVIGATE_COMPLETE, 0, Self());
}

void CBrowserView::OnDocumentComplete(BrowserFrameId frame, const std::wstring&) {
    // Frames, and pages finished before the first reported navigate-complete, stay unreported.
    if (topLevelBrowser != nullptr && frame == topLevelBrowser)
        notifications.Fire(WN_DOCUMENT_COMPLETE, 0, Self());
    if (hideScrollBars && m_engine) m_engine->HideScrollBars(frame);
}

void CBrowserView::OnNavigateError(BrowserFrameId, const std::wstring&, HRESULT status,
                                   bool* cancel) {
    if (status == E_ABORT) return;
    notifications.Fire(WN_NAVIGATE_ERROR, 0, Self());
    // No error page of the engine's own: the form decides what to show.
    *cancel = true;
}

void CBrowserView::OnTitleChange(const std::wstring& title) {
    notifications.Fire(WN_TITLE_CHANGE, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void CBrowserView::OnPageProcessEnded() {
    // Nothing of the page is live any more; what comes back is the form's decision.
    navigationPending = false;
    topLevelBrowser = nullptr;
    notifications.Fire(WN_PAGE_ENDED, 0, Self());
}

void CBrowserView::OnFocusLeaving(bool forward) {
    notifications.Fire(WN_FOCUS_LEFT_PAGE, forward ? 1 : 0, Self());
}
