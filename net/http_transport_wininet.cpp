// The transport over WinINet. Setting the stop flag closes the request handle from the
// stopping thread, which makes a blocked WinINet call on it return at once. WinINet's own
// time-outs bound each single wait only, so the blocking calls run on a call runner and the
// worker closes the handle and gives up on them when the transfer falls below the lowest
// speed kept (see http_timeouts.h) or the stop request comes: a server that trickles its
// headers or body a byte at a time cannot hold the request, nor the worker, for good.
#include "net/http_transport.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"
#include <wininet.h>

#include "net/http_timeouts.h"
#include "net/wininet_call_runner.h"

namespace {

constexpr DWORD kHostChars = 1024;
constexpr DWORD kUserChars = 256;
constexpr DWORD kPasswordChars = 256;
constexpr DWORD kPathChars = 1024;
constexpr int kCloseBoundMs = 2000;

}  // namespace

bool CrackUrl(const std::wstring& url, CrackedUrl& parts) {
    std::vector<wchar_t> host(kHostChars), user(kUserChars), password(kPasswordChars),
        path(kPathChars);
    URL_COMPONENTSW c = {};
    c.dwStructSize = sizeof(c);
    c.lpszHostName = host.data();
    c.dwHostNameLength = kHostChars;
    c.lpszUserName = user.data();
    c.dwUserNameLength = kUserChars;
    c.lpszPassword = password.data();
    c.dwPasswordLength = kPasswordChars;
    c.lpszUrlPath = path.data();
    c.dwUrlPathLength = kPathChars;
    if (!InternetCrackUrlW(url.c_str(), 0, 0, &c)) return false;
    parts.scheme = c.nScheme == INTERNET_SCHEME_HTTP    ? UrlScheme::Http
                   : c.nScheme == INTERNET_SCHEME_HTTPS ? UrlScheme::Https
                                                        : UrlScheme::Other;
    parts.host.assign(host.data(), c.dwHostNameLength);
    parts.port = c.nPort;
    parts.user.assign(user.data(), c.dwUserNameLength);
    parts.password.assign(password.data(), c.dwPasswordLength);
    parts.path.assign(path.data(), c.dwUrlPathLength);
    return !parts.host.empty();
}

struct CHttpTransport::Impl {
    using Clock = std::chrono::steady_clock;

    Impl(CStopFlag& s, const std::atomic<bool>* c) : stop(s), cancel(c) {}

    CStopFlag& stop;
    const std::atomic<bool>* cancel;  // the owner's cancel, watched as the stop request is
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    std::mutex requestLock;  // the request handle may be closed by the stopping thread
    HINTERNET request = nullptr;

    // The lowest-speed rule: each stall time-out must bring at least the lowest speed's
    // worth of bytes. The first window starts with the request, so the response headers
    // have one window to arrive. Kept by the worker thread alone.
    Clock::time_point windowStart;
    std::uint64_t windowBytes = 0;
    CWininetCallRunner runner;

    HINTERNET Request() {
        std::lock_guard<std::mutex> guard(requestLock);
        return stop.IsSet() ? nullptr : request;
    }
    void CloseRequest() {
        std::lock_guard<std::mutex> guard(requestLock);
        if (request) InternetCloseHandle(request);
        request = nullptr;
    }
    // The worker's own close of the request. Closing a request whose body was not read to its
    // end makes Wine's WinINet read the rest first, for as long as the server keeps sending (a
    // whole hostile body, over a minute for 1 GiB), whatever the connection's keep-alive: the
    // close gets a short bound on the call runner and is then left to finish there.
    void CloseRequestBounded() {
        HINTERNET handle = nullptr;
        {
            std::lock_guard<std::mutex> guard(requestLock);
            handle = request;
            request = nullptr;
        }
        if (!handle) return;
        if (!runner.Usable()) {
            InternetCloseHandle(handle);
            return;
        }
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kCloseBoundMs);
        runner.Run([handle] { InternetCloseHandle(handle); },
                   [until] { return Clock::now() >= until; });
    }
    void Received(std::uint32_t bytes) { windowBytes += bytes; }
    bool Ended() const { return stop.IsSet() || (cancel && cancel->load()); }
    bool TooSlow() {
        const std::uint64_t needed =
            std::uint64_t(kHttpLowSpeedBytesPerSecond) * HttpStallTimeoutMs() / 1000;
        if (windowBytes >= needed) {
            windowStart = Clock::now();
            windowBytes = 0;
            return false;
        }
        return Clock::now() - windowStart >= std::chrono::milliseconds(HttpStallTimeoutMs());
    }
    // Runs a blocking call; false (with the request closed) when the stop request, the
    // cancel or the lowest-speed rule ends the wait first.
    bool Blocking(std::function<void()> call) {
        const bool done =
            !TooSlow() && runner.Run(std::move(call), [this] { return Ended() || TooSlow(); });
        if (!done) CloseRequest();
        return done;
    }
};

CHttpTransport::CHttpTransport(CStopFlag& stop, const std::atomic<bool>* cancel)
    : impl_(std::make_unique<Impl>(stop, cancel)) {
    Impl* impl = impl_.get();
    stop.SetAbortAction([impl] { impl->CloseRequest(); });
}

CHttpTransport::~CHttpTransport() {
    impl_->stop.SetAbortAction(nullptr);
    impl_->CloseRequestBounded();
    if (impl_->connection) InternetCloseHandle(impl_->connection);
    if (impl_->session) InternetCloseHandle(impl_->session);
}

bool CHttpTransport::Open(const std::wstring& agent) {
    impl_->session =
        InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!impl_->session) return false;
    DWORD connectMs = HttpConnectTimeoutMs(), stallMs = HttpStallTimeoutMs();
    InternetSetOptionW(impl_->session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs,
                       sizeof(connectMs));
    InternetSetOptionW(impl_->session, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof(stallMs));
    InternetSetOptionW(impl_->session, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof(stallMs));
    return true;
}

bool CHttpTransport::Connect(const CrackedUrl& url) {
    impl_->connection =
        InternetConnectW(impl_->session, url.host.c_str(), static_cast<INTERNET_PORT>(url.port),
                         url.user.c_str(), url.password.c_str(), INTERNET_SERVICE_HTTP, 0, 0);
    return impl_->connection != nullptr;
}

bool CHttpTransport::OpenRequest(const std::wstring& verb, const CrackedUrl& url) {
    DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (url.scheme == UrlScheme::Https) flags |= INTERNET_FLAG_SECURE;
    HINTERNET request = HttpOpenRequestW(impl_->connection, verb.c_str(), url.path.c_str(), nullptr,
                                         nullptr, nullptr, flags, 0);
    if (!request) return false;
    // Also on the request itself: not every WinINet takes them over from the session.
    DWORD stallMs = HttpStallTimeoutMs();
    InternetSetOptionW(request, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof(stallMs));
    InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof(stallMs));
    std::lock_guard<std::mutex> guard(impl_->requestLock);
    impl_->request = request;
    impl_->windowStart = Impl::Clock::now();
    impl_->windowBytes = 0;
    return true;
}

bool CHttpTransport::AddHeader(const std::wstring& header) {
    HINTERNET request = impl_->Request();
    return request && HttpAddRequestHeadersW(request, header.c_str(), DWORD(header.size()),
                                             HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
}

bool CHttpTransport::Send(const unsigned char* body, std::uint32_t length) {
    HINTERNET request = impl_->Request();
    if (!request) return false;
    impl_->windowStart = Impl::Clock::now();
    // The call may outlive this one when it is given up on: it works on a copy of the body.
    auto data = std::make_shared<std::vector<unsigned char>>();
    if (body) data->assign(body, body + length);
    auto ok = std::make_shared<bool>(false);
    const bool hasBody = body != nullptr;
    if (!impl_->Blocking([request, data, ok, hasBody] {
            *ok = HttpSendRequestW(request, nullptr, 0, hasBody ? data->data() : nullptr,
                                   hasBody ? DWORD(data->size()) : 0) != FALSE;
        }))
        return false;
    return *ok;
}

bool CHttpTransport::QueryStatus(std::uint32_t& status) {
    HINTERNET request = impl_->Request();
    DWORD value = 0, size = sizeof(value);
    if (!request || !HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                                    &value, &size, nullptr))
        return false;
    status = value;
    return true;
}

bool CHttpTransport::QueryHeader(const std::string& name, std::vector<std::string>& values) {
    values.clear();
    HINTERNET request = impl_->Request();
    if (!request) return false;
    // One value per call; the index moves to the next occurrence of the name.
    for (DWORD index = 0, round = 0; round < 64; ++round) {
        std::vector<char> buffer(1024);
        DWORD size = 0;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), '\0');
            std::copy(name.begin(), name.end(), buffer.begin());
            size = DWORD(buffer.size() - 1);
            if (HttpQueryInfoA(request, HTTP_QUERY_CUSTOM, buffer.data(), &size, &index)) break;
            const DWORD error = GetLastError();
            if (error == ERROR_HTTP_HEADER_NOT_FOUND) return true;
            if (error != ERROR_INSUFFICIENT_BUFFER || size < buffer.size() || size > 65536)
                return false;
            buffer.resize(std::size_t(size) + name.size() + 2);
        }
        values.emplace_back(buffer.data(), size);
    }
    return true;
}

bool CHttpTransport::Read(unsigned char* buffer, std::uint32_t size, std::uint32_t& bytesRead) {
    bytesRead = 0;
    // Piece by piece as the bytes arrive, so that the lowest-speed rule sees a slow but
    // steady body progress instead of one block that takes longer than a window to fill.
    // The calls fill a block of their own, copied out once they have returned.
    struct Piece {
        BOOL ok = FALSE;
        DWORD available = 0;
        DWORD got = 0;
        std::vector<unsigned char> data;
    };
    auto piece = std::make_shared<Piece>();
    while (bytesRead < size) {
        HINTERNET request = impl_->Request();
        if (!request) return false;
        if (!impl_->Blocking([request, piece] {
                piece->ok = InternetQueryDataAvailable(request, &piece->available, 0, 0);
            }) ||
            !piece->ok)
            return false;
        if (piece->available == 0) break;  // the end of the body
        const DWORD want = std::min<DWORD>(piece->available, size - bytesRead);
        piece->data.resize(want);
        if (!impl_->Blocking([request, piece, want] {
                piece->ok = InternetReadFile(request, piece->data.data(), want, &piece->got);
            }) ||
            !piece->ok)
            return false;
        if (piece->got == 0) break;
        std::memcpy(buffer + bytesRead, piece->data.data(), piece->got);
        impl_->Received(piece->got);
        bytesRead += piece->got;
    }
    return true;
}
