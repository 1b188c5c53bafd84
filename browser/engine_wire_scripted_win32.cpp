// The control folder, named by the environment variable ZEM_SCRIPTED_ENGINE_DIR (unset: no
// log, no commands):
//   events.log   every event the engine fires, one line each, appended (UTF-8)
//   command.txt  written by the test, one line "<part of a page address> <verb> <argument>";
//                the engine whose current page address contains the part takes it, deletes
//                the file and acts:
//                  click <id>      follows the link of the element with that id
//                  go <address>    the page's script navigates to the address
//                  open <address>  the page's script asks for a new window with the address
//                  click-open <address>  the player's click asks for a new window with the
//                                  address (the control flags it as the user's)
// The engine runs no scripts, so where a page's script would navigate the test says where.
#include "browser/engine_wire_scripted_win32.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "browser/scripted_page.h"
#include "net/http_transport.h"
#include "net/stop_flag.h"
#include "platform/text/utf8_codec.h"

namespace {

constexpr UINT kTickMs = 50;
constexpr DWORD kTimeoutMs = 10000;
constexpr size_t kMaxPage = 1 << 20;
// What the system control reports for a server it cannot reach.
constexpr HRESULT kResourceNotFound = static_cast<HRESULT>(0x800C0005L);

bool IsAbout(const std::wstring& url) { return url.rfind(L"about:", 0) == 0; }
bool IsScript(const std::wstring& url) { return url.rfind(L"javascript:", 0) == 0; }

// The engine window shows what a real engine would render the page from: its title and
// address, plainly marked as the test engine's, so that screenshots say which page is shown.
const wchar_t kEngineProp[] = L"ZemWireScriptedEngine";
WNDPROC g_engineWindowProc = nullptr;

struct CInternet {
    HINTERNET handle = nullptr;
    ~CInternet() {
        if (handle) InternetCloseHandle(handle);
    }
};

}  // namespace

struct CWireScriptedEngine::CFetch {
    std::wstring url;
    std::vector<uint8_t> body;
    std::wstring headers;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    bool refresh = false;  // the current page again: no new navigation to report
    // Written by the worker before done is set.
    bool ok = false;
    DWORD status = 0;
    std::string page;

    // One request, no cache: the server sees every load, as the tests need it to.
    void Run() {
        CrackedUrl parts;
        if (CrackUrl(url, parts) && parts.scheme != UrlScheme::Other) {
            CInternet session, connection, request;
            session.handle = InternetOpenW(L"Zemrath scripted engine", INTERNET_OPEN_TYPE_PRECONFIG,
                                           nullptr, nullptr, 0);
            DWORD timeout = kTimeoutMs;
            if (session.handle) {
                InternetSetOptionW(session.handle, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout,
                                   sizeof(timeout));
                InternetSetOptionW(session.handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout,
                                   sizeof(timeout));
                connection.handle =
                    InternetConnectW(session.handle, parts.host.c_str(), INTERNET_PORT(parts.port),
                                     nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
            }
            const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_NO_UI |
                                (parts.scheme == UrlScheme::Https ? INTERNET_FLAG_SECURE : 0);
            if (connection.handle)
                request.handle =
                    HttpOpenRequestW(connection.handle, body.empty() ? L"GET" : L"POST",
                                     parts.path.c_str(), nullptr, nullptr, nullptr, flags, 0);
            DWORD size = sizeof(status);
            if (request.handle &&
                HttpSendRequestW(request.handle, headers.empty() ? nullptr : headers.c_str(),
                                 DWORD(headers.size()), body.empty() ? nullptr : body.data(),
                                 DWORD(body.size())) &&
                HttpQueryInfoW(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                               &status, &size, nullptr)) {
                char block[8192];
                DWORD got = 0;
                ok = true;
                while (!stop && page.size() < kMaxPage) {
                    if (!InternetReadFile(request.handle, block, sizeof block, &got)) {
                        ok = false;
                        break;
                    }
                    if (got == 0) break;
                    page.append(block, got);
                }
            }
        }
        done.store(true, std::memory_order_release);
    }
};

LRESULT CALLBACK CWireScriptedEngine::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* engine = static_cast<CWireScriptedEngine*>(GetPropW(hwnd, kEngineProp));
    if (msg == WM_PAINT && engine) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH paper = CreateSolidBrush(RGB(240, 232, 210));
        FillRect(dc, &client, paper);
        DeleteObject(paper);
        HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(40, 30, 20));
        const std::wstring text = Utf8ToWide(FindTitle(engine->m_page)) + L"\n\n" +
                                  engine->m_document +
                                  L"\n\n(test engine: pages are fetched, not rendered)";
        RECT inner = {client.left + 16, client.top + 16, client.right - 16, client.bottom - 16};
        DrawTextW(dc, text.c_str(), int(text.size()), &inner, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) RemovePropW(hwnd, kEngineProp);
    return CallWindowProcW(g_engineWindowProc, hwnd, msg, wParam, lParam);
}

CWireScriptedEngine::CWireScriptedEngine(IBrowserEngineEvents* events) : CScriptedEngine(events) {
    wchar_t dir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"ZEM_SCRIPTED_ENGINE_DIR", dir, MAX_PATH);
    if (n > 0 && n < MAX_PATH) m_controlDir = std::wstring(dir) + L"\\";
}

CWireScriptedEngine::~CWireScriptedEngine() {
    *m_alive = false;
    if (m_window && IsWindow(m_window)) {
        KillTimer(m_window, reinterpret_cast<UINT_PTR>(this));
        RemovePropW(m_window, kEngineProp);
    }
    // Each fetch ends within its time-outs; none outlives the engine.
    for (auto& fetch : m_fetches) fetch->stop = true;
    for (auto& fetch : m_fetches)
        if (fetch->thread.joinable()) fetch->thread.join();
}

HWND CWireScriptedEngine::Create(HWND parent, const RECT& rect, const std::wstring& url) {
    m_window = CScriptedEngine::Create(parent, rect, url);
    if (!m_window) return nullptr;
    SetTimer(m_window, reinterpret_cast<UINT_PTR>(this), kTickMs, &CWireScriptedEngine::Tick);
    SetPropW(m_window, kEngineProp, this);
    // Every engine window has the same class procedure.
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWireScriptedEngine::PageProc)));
    if (previous != &CWireScriptedEngine::PageProc) g_engineWindowProc = previous;
    const std::shared_ptr<bool> alive = m_alive;
    if (!url.empty()) Load(url, {}, L"");
    return *alive ? m_window : nullptr;
}

bool CWireScriptedEngine::Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                                   const std::wstring& headers) {
    if (!CScriptedEngine::Navigate(url, postData, headers)) return false;
    Load(url, postData, headers);
    return true;
}

void CWireScriptedEngine::Refresh() {
    CScriptedEngine::Refresh();
    // The control reloads the page without asking before-navigate again.
    if (m_document.empty() || IsAbout(m_document)) return;
    auto fetch = std::make_shared<CFetch>();
    fetch->url = m_document;
    fetch->refresh = true;
    m_fetch = fetch;
    m_fetches.push_back(fetch);
    fetch->thread = std::thread([fetch] { fetch->Run(); });
}

void CWireScriptedEngine::Load(const std::wstring& url, const std::vector<uint8_t>& body,
                               const std::wstring& headers) {
    const std::shared_ptr<bool> alive = m_alive;
    const bool cancelled = BeforeNavigate(Top(), url);
    if (!*alive) return;
    Log(L"before-navigate " + url + (cancelled ? L" cancelled" : L""));
    // A script address runs in the current document: nothing is loaded. A handler that closed
    // the window took the control with it, and nothing is loaded either.
    if (cancelled || IsScript(url) || !HasControl()) return;
    auto fetch = std::make_shared<CFetch>();
    fetch->url = url;
    fetch->body = body;
    fetch->headers = headers;
    m_fetch = fetch;  // a newer navigation supersedes one still in flight
    m_fetches.push_back(fetch);
    if (IsAbout(url)) {
        fetch->ok = true;
        fetch->status = 200;
        fetch->done = true;
    } else {
        fetch->thread = std::thread([fetch] { fetch->Run(); });
    }
}

void CALLBACK CWireScriptedEngine::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    reinterpret_cast<CWireScriptedEngine*>(id)->OnTick();
}

void CWireScriptedEngine::OnTick() {
    const std::shared_ptr<bool> alive = m_alive;
    // Finished fetches that no longer matter are joined here rather than at the end.
    std::erase_if(m_fetches, [this](const std::shared_ptr<CFetch>& f) {
        if (f == m_fetch || !f->done.load(std::memory_order_acquire)) return false;
        if (f->thread.joinable()) f->thread.join();
        return true;
    });
    if (m_fetch && m_fetch->done.load(std::memory_order_acquire)) {
        std::shared_ptr<CFetch> fetch = std::move(m_fetch);
        Complete(*fetch);
        if (!*alive) return;
    }
    if (m_controlDir.empty() || m_document.empty() || m_fetch) return;
    const std::wstring commandFile = m_controlDir + L"command.txt";
    FILE* in = _wfopen(commandFile.c_str(), L"rb");
    if (!in) return;
    char buffer[2048] = {};
    const size_t n = fread(buffer, 1, sizeof buffer - 1, in);
    fclose(in);
    std::wstring line = Utf8ToWide(std::string(buffer, n));
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
    const size_t first = line.find(L' ');
    const size_t second = first == std::wstring::npos ? first : line.find(L' ', first + 1);
    if (second == std::wstring::npos) return;
    const std::wstring where = line.substr(0, first);
    if (m_document.find(where) == std::wstring::npos) return;
    DeleteFileW(commandFile.c_str());
    RunCommand(line.substr(first + 1, second - first - 1), line.substr(second + 1));
}

void CWireScriptedEngine::Complete(CFetch& fetch) {
    const std::shared_ptr<bool> alive = m_alive;
    if (!fetch.ok || fetch.status >= 400) {
        const HRESULT status = fetch.ok ? HRESULT(fetch.status) : kResourceNotFound;
        const bool cancelled = NavigateError(Top(), fetch.url, status);
        if (*alive)
            Log(L"navigate-error " + fetch.url + L" " + std::to_wstring(status) +
                (cancelled ? L" cancelled" : L""));
        return;
    }
    m_document = fetch.url;
    m_page = fetch.page;
    if (!fetch.refresh) {
        NavigateComplete(Top(), fetch.url);
        if (!*alive) return;
        Log(L"navigate-complete " + fetch.url);
    }
    const std::wstring title = Utf8ToWide(FindTitle(m_page));
    if (!title.empty()) {
        TitleChange(title);
        if (!*alive) return;
        Log(L"title " + title);
    }
    DocumentComplete(Top(), fetch.url);
    if (!*alive) return;
    Log(L"document-complete " + fetch.url);
    if (HasControl()) InvalidateRect(m_window, nullptr, TRUE);
}

void CWireScriptedEngine::RunCommand(const std::wstring& verb, const std::wstring& argument) {
    Log(L"command " + verb + L" " + argument);
    if (verb == L"click") {
        const std::string link = FindLinkById(m_page, WideToUtf8(argument));
        const std::wstring target =
            link.empty() ? std::wstring() : ResolveLink(m_document, Utf8ToWide(link));
        if (target.empty()) {
            Log(L"no link " + argument);
            return;
        }
        Load(target, {}, L"");
    } else if (verb == L"go") {
        Load(ResolveLink(m_document, argument), {}, L"");
    } else if (verb == L"open" || verb == L"click-open") {
        // As the control asks: the older request without the address, then the newer one,
        // whose flags say whether the player asked for the window.
        const std::shared_ptr<bool> alive = m_alive;
        const std::wstring target = ResolveLink(m_document, argument);
        bool cancelled = NewWindow2();
        if (!*alive) return;
        cancelled = NewWindow3(target, verb == L"click-open") || cancelled;
        if (!*alive) return;
        Log(L"new-window " + target + (cancelled ? L" cancelled" : L""));
        if (!cancelled) openedWindows.push_back(target);
    } else {
        Log(L"unknown command " + verb);
    }
}

void CWireScriptedEngine::Log(const std::wstring& line) const {
    if (m_controlDir.empty()) return;
    FILE* out = _wfopen((m_controlDir + L"events.log").c_str(), L"ab");
    if (!out) return;
    const std::string text = WideToUtf8(line) + "\n";
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
}
