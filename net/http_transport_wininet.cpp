// The transport over WinINet. Setting the stop flag closes the request handle from the
// stopping thread, which makes a blocked WinINet call on it return at once. (Wine's WinINet
// does not cancel a blocked call that way; there the stall time-out bounds the wait.)
#include "net/http_transport.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"
#include <wininet.h>

#include "net/http_timeouts.h"

namespace {

constexpr DWORD kHostChars = 1024;
constexpr DWORD kUserChars = 256;
constexpr DWORD kPasswordChars = 256;
constexpr DWORD kPathChars = 1024;

} // namespace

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
    explicit Impl(CStopFlag& s) : stop(s) {}

    CStopFlag& stop;
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    std::mutex requestLock; // the request handle may be closed by the stopping thread
    HINTERNET request = nullptr;

    HINTERNET Request() {
        std::lock_guard<std::mutex> guard(requestLock);
        return stop.IsSet() ? nullptr : request;
    }
    void CloseRequest() {
        std::lock_guard<std::mutex> guard(requestLock);
        if (request) InternetCloseHandle(request);
        request = nullptr;
    }
};

CHttpTransport::CHttpTransport(CStopFlag& stop) : impl_(std::make_unique<Impl>(stop)) {
    Impl* impl = impl_.get();
    stop.SetAbortAction([impl] { impl->CloseRequest(); });
}

CHttpTransport::~CHttpTransport() {
    impl_->stop.SetAbortAction(nullptr);
    impl_->CloseRequest();
    if (impl_->connection) InternetCloseHandle(impl_->connection);
    if (impl_->session) InternetCloseHandle(impl_->session);
}

bool CHttpTransport::Open(const std::wstring& agent) {
    impl_->session = InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!impl_->session) return false;
    DWORD connectMs = HttpConnectTimeoutMs(), stallMs = HttpStallTimeoutMs();
    InternetSetOptionW(impl_->session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof(connectMs));
    InternetSetOptionW(impl_->session, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof(stallMs));
    InternetSetOptionW(impl_->session, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof(stallMs));
    return true;
}

bool CHttpTransport::Connect(const CrackedUrl& url) {
    impl_->connection = InternetConnectW(impl_->session, url.host.c_str(),
                                         static_cast<INTERNET_PORT>(url.port), url.user.c_str(),
                                         url.password.c_str(), INTERNET_SERVICE_HTTP, 0, 0);
    return impl_->connection != nullptr;
}

bool CHttpTransport::OpenRequest(const std::wstring& verb, const CrackedUrl& url) {
    DWORD flags = url.scheme == UrlScheme::Https ? INTERNET_FLAG_SECURE : 0;
    HINTERNET request = HttpOpenRequestW(impl_->connection, verb.c_str(), url.path.c_str(),
                                         nullptr, nullptr, nullptr, flags, 0);
    if (!request) return false;
    // Also on the request itself: not every WinINet takes them over from the session.
    DWORD stallMs = HttpStallTimeoutMs();
    InternetSetOptionW(request, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof(stallMs));
    InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof(stallMs));
    std::lock_guard<std::mutex> guard(impl_->requestLock);
    impl_->request = request;
    return true;
}

bool CHttpTransport::AddHeader(const std::wstring& header) {
    HINTERNET request = impl_->Request();
    return request && HttpAddRequestHeadersW(request, header.c_str(), DWORD(header.size()),
                                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
}

bool CHttpTransport::Send(const unsigned char* body, std::uint32_t length) {
    HINTERNET request = impl_->Request();
    return request && HttpSendRequestW(request, nullptr, 0,
                                       const_cast<unsigned char*>(body), body ? length : 0);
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

bool CHttpTransport::QueryContentLength(std::uint32_t& length) {
    HINTERNET request = impl_->Request();
    DWORD value = 0, size = sizeof(value);
    if (!request || !HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER,
                                    &value, &size, nullptr))
        return false;
    length = value;
    return true;
}

bool CHttpTransport::Read(unsigned char* buffer, std::uint32_t size, std::uint32_t& bytesRead) {
    HINTERNET request = impl_->Request();
    DWORD got = 0;
    bytesRead = 0;
    if (!request || !InternetReadFile(request, buffer, size, &got)) return false;
    bytesRead = got;
    return true;
}
