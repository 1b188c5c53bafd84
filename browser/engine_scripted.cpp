/*
 * Imitates a web engine without loading anything: what the view asks is recorded in public fields,
 * and events go to the view only when a caller plays them. Single-event methods forward to
 * m_events and hand back its cancel answer where there is one; LoadPage, FailPage and
 * OpenNewWindow chain them. The view may call Navigate from inside an event, so navigations can
 * grow while one is being played.
 */
#include "browser/engine_scripted.h"

#include <cwctype>

#include "browser/browser_view.h"

namespace {

// Distinct addresses stand for the documents; only their identity matters.
const char g_documents[16] = {};

// The control runs a script link in the current document: no new document, no completion.
bool IsScriptUrl(const std::wstring& url) {
    static const wchar_t kScheme[] = L"javascript:";
    // "javascript:" has 11 characters, so shorter addresses cannot match and url[i] stays in
    // range. Case is ignored here, unlike in the view's own check.
    if (url.size() < 11) return false;
    for (size_t i = 0; i < 11; ++i) {
        if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(url[i]))) != kScheme[i])
            return false;
    }
    return true;
}

}  // namespace

CScriptedEngine::CScriptedEngine(IBrowserEngineEvents* events) : m_events(events) {}

CScriptedEngine::~CScriptedEngine() { DetachEngineWindow(m_hwnd); }

HWND CScriptedEngine::Create(HWND parent, const RECT& rect, const std::wstring& url) {
    if (failCreate) return nullptr;
    m_hwnd = CreateEngineWindow(parent, rect, url, this);
    // The start address is kept apart from navigations, so PlayLastNavigation does not play it.
    createUrl = url;
    return m_hwnd;
}

bool CScriptedEngine::Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                               const std::wstring& headers) {
    // A refused GET leaves no record; a POST is accepted even with refuseGet set.
    if (postData.empty() && refuseGet) return false;
    navigations.push_back(CNavigation{url, postData, headers});
    return true;
}

LRESULT CScriptedEngine::TranslateAccelerator(MSG* msg) {
    forwardedMessages.push_back(msg->message);
    return acceleratorAnswer;
}

BrowserFrameId CScriptedEngine::Top() { return &g_documents[0]; }

// Numbers 1 to 15 get their own identity; anything else shares slot 15, so Frame(0) equals
// Frame(20), and no frame is ever mistaken for the page in slot 0.
BrowserFrameId CScriptedEngine::Frame(int n) { return &g_documents[n > 0 && n < 16 ? n : 15]; }

bool CScriptedEngine::BeforeNavigate(BrowserFrameId frame, const std::wstring& url,
                                     bool userGesture) {
    bool cancel = false;
    m_events->OnBeforeNavigate(frame, url, userGesture, &cancel);
    return cancel;
}

bool CScriptedEngine::NewWindow2(bool userGesture) {
    bool cancel = false;
    m_events->OnNewWindow(std::wstring(), false, userGesture, &cancel);
    return cancel;
}

bool CScriptedEngine::NewWindow3(const std::wstring& url, bool userGesture) {
    bool cancel = false;
    m_events->OnNewWindow(url, true, userGesture, &cancel);
    return cancel;
}

void CScriptedEngine::NavigateComplete(BrowserFrameId frame, const std::wstring& url) {
    m_events->OnNavigateComplete(frame, url);
}

void CScriptedEngine::DocumentComplete(BrowserFrameId frame, const std::wstring& url) {
    m_events->OnDocumentComplete(frame, url);
}

bool CScriptedEngine::NavigateError(BrowserFrameId frame, const std::wstring& url, HRESULT status) {
    bool cancel = false;
    m_events->OnNavigateError(frame, url, status, &cancel);
    // CBrowserView leaves cancel false for E_ABORT, so an aborted navigation counts here as a
    // shown error page.
    if (!cancel) ++errorPagesShown;
    return cancel;
}

void CScriptedEngine::TitleChange(const std::wstring& title) { m_events->OnTitleChange(title); }

void CScriptedEngine::PageProcessEnded() { m_events->OnPageProcessEnded(); }

bool CScriptedEngine::LoadPage(const std::wstring& url, const std::vector<CFrameLoad>& frames) {
    if (BeforeNavigate(Top(), url)) return false;
    if (IsScriptUrl(url)) return true;
    NavigateComplete(Top(), url);
    for (const CFrameLoad& f : frames) {
        if (BeforeNavigate(f.frame, f.url)) continue;
        NavigateComplete(f.frame, f.url);
        DocumentComplete(f.frame, f.url);
    }
    DocumentComplete(Top(), url);
    return true;
}

bool CScriptedEngine::FailPage(const std::wstring& url, HRESULT status) {
    if (BeforeNavigate(Top(), url)) return false;
    return NavigateError(Top(), url, status);
}

bool CScriptedEngine::PlayLastNavigation() {
    if (navigations.empty()) return false;
    // Copied because a handler run by LoadPage may call Navigate, and the growing vector would
    // invalidate a reference.
    std::wstring url = navigations.back().url;
    return LoadPage(url);
}

void CScriptedEngine::OpenNewWindow(const std::wstring& url, bool userGesture) {
    size_t before = navigations.size();
    bool cancelled = NewWindow2(userGesture);
    // NewWindow3 stands left of || so that it runs even after NewWindow2 was cancelled; only it
    // carries the address that the view turns into a navigation.
    cancelled = NewWindow3(url, userGesture) || cancelled;
    if (!cancelled) openedWindows.push_back(url);
    // If navigations went from 0 to 1 during the request, that new entry is played now, after the
    // request's events have returned.
    if (navigations.size() > before) PlayLastNavigation();
}

CScriptedEngine* ScriptedEngineOf(CBrowserView& view) {
    return dynamic_cast<CScriptedEngine*>(view.Engine());
}
