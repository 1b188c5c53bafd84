// The transport over libcurl. libcurl performs a whole exchange at once, so its multi
// interface is driven step by step here: Send runs the exchange until the final response
// headers are in, Read runs it until the caller's block is full, pausing the transfer
// whenever the small receive buffer is full so that the body is never held in memory.
#include "net/http_transport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/curl_library_posix.h"
#include "net/http_timeouts.h"
#include "net/https_test_trust.h"
#include "net/proxy_for_url.h"
#include "platform/text/utf8_codec.h"
#include "settings/helpers.h"

namespace {

constexpr long kReceiveChunk = 100 * 1024;
constexpr std::size_t kBufferedLimit = 100 * 1024;
constexpr int kPollMs = 100;

bool StartsWithNoCase(const char* data, std::size_t size, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return size >= n && strncasecmp(data, prefix, n) == 0;
}

// Only called once the constructor found the library (every handle comes from it).
const CCurlLibrary& Curl() { return *ZemCurlLibrary(); }

}  // namespace

struct CHttpTransport::Impl {
    Impl(CStopFlag& s, const std::atomic<bool>* c) : stop(s), cancel(c) {}

    CStopFlag& stop;
    const std::atomic<bool>* cancel;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;

    std::vector<unsigned char> buffered;
    std::size_t bufferedPos = 0;
    bool paused = false;
    bool finalHeaders = false;
    // The header lines of the latest response, without their line breaks.
    std::vector<std::string> headerLines;
    bool done = false;
    CURLcode doneCode = CURLE_OK;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // One round of libcurl's work; notes the end of the exchange. False once it is over.
    bool Step();
    // Waits briefly for the socket (or for the stop request's wake-up).
    void Wait() { Curl().multi_poll(multi, nullptr, 0, kPollMs, nullptr); }
    std::size_t Unread() const { return buffered.size() - bufferedPos; }
    // The stop request or the owner's cancel: either aborts the transfer.
    bool Ended() const { return stop.IsSet() || (cancel && cancel->load()); }
};

size_t CHttpTransport::Impl::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    size_t n = size * count;
    if (StartsWithNoCase(data, n, "HTTP/")) {
        impl->headerLines.clear();
    } else if ((n == 2 && data[0] == '\r') || (n == 1 && data[0] == '\n')) {
        // End of a header block: the final one unless it is an interim (1xx) answer.
        // Redirects are not followed here, so a 3xx is final too.
        long code = 0;
        Curl().easy_getinfo(impl->easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200) impl->finalHeaders = true;
    } else {
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        impl->headerLines.push_back(std::move(line));
    }
    return n;
}

size_t CHttpTransport::Impl::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    size_t n = size * count;
    if (impl->Unread() >= kBufferedLimit) {
        impl->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (impl->bufferedPos == impl->buffered.size()) {
        impl->buffered.clear();
        impl->bufferedPos = 0;
    }
    impl->finalHeaders = true;
    // One block copy: a range of the vector's own element type is inserted with memmove,
    // where a char range went element by element (half of the client's time on a large
    // download).
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    impl->buffered.insert(impl->buffered.end(), bytes, bytes + n);
    return n;
}

int CHttpTransport::Impl::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Impl*>(self)->Ended() ? 1 : 0;
}

bool CHttpTransport::Impl::Step() {
    if (done) return false;
    int running = 0;
    if (Curl().multi_perform(multi, &running) != CURLM_OK) {
        done = true;
        doneCode = CURLE_FAILED_INIT;
        return false;
    }
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
            done = true;
            doneCode = msg->data.result;
        }
    }
    return !done;
}

CHttpTransport::CHttpTransport(CStopFlag& stop, const std::atomic<bool>* cancel)
    : impl_(std::make_unique<Impl>(stop, cancel)) {
    if (ZemCurlLibrary() == nullptr) return;
    impl_->multi = Curl().multi_init();
    CURLM* multi = impl_->multi;
    if (multi) stop.SetAbortAction([multi] { Curl().multi_wakeup(multi); });
}

CHttpTransport::~CHttpTransport() {
    impl_->stop.SetAbortAction(nullptr);
    if (impl_->added) Curl().multi_remove_handle(impl_->multi, impl_->easy);
    if (impl_->easy) Curl().easy_cleanup(impl_->easy);
    if (impl_->headers) Curl().slist_free_all(impl_->headers);
    if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

bool CHttpTransport::Open(const std::wstring& agent) {
    if (!impl_->multi) return false;
    impl_->easy = Curl().easy_init();
    if (!impl_->easy) return false;
    return Curl().easy_setopt(impl_->easy, CURLOPT_USERAGENT, WideToUtf8(agent).c_str()) ==
           CURLE_OK;
}

bool CHttpTransport::Connect(const CrackedUrl& url) {
    CURL* easy = impl_->easy;
    std::string address = url.scheme == UrlScheme::Https ? "https://" : "http://";
    address += WideToUtf8(url.host) + ":" + std::to_string(url.port);
    std::string path = WideToUtf8(url.path);
    if (path.empty() || path[0] != '/') path.insert(0, "/");
    address += path;
    bool ok = Curl().easy_setopt(easy, CURLOPT_URL, address.c_str()) == CURLE_OK;
    // The proxy the page would take for this address ("" is direct, whatever curl's own
    // reading of the environment would be).
    ok = ok && Curl().easy_setopt(easy, CURLOPT_PROXY, ProxyForUrl(address).c_str()) == CURLE_OK;
    if (!url.user.empty())
        ok = ok &&
             Curl().easy_setopt(easy, CURLOPT_USERNAME, WideToUtf8(url.user).c_str()) == CURLE_OK;
    if (!url.password.empty())
        ok = ok && Curl().easy_setopt(easy, CURLOPT_PASSWORD, WideToUtf8(url.password).c_str()) ==
                       CURLE_OK;
    return ok;
}

bool CHttpTransport::OpenRequest(const std::wstring& verb, const CrackedUrl&) {
    if (verb == L"GET") return Curl().easy_setopt(impl_->easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    if (verb == L"POST") return Curl().easy_setopt(impl_->easy, CURLOPT_POST, 1L) == CURLE_OK;
    return Curl().easy_setopt(impl_->easy, CURLOPT_CUSTOMREQUEST, WideToUtf8(verb).c_str()) ==
           CURLE_OK;
}

bool CHttpTransport::AddHeader(const std::wstring& header) {
    std::string line = WideToUtf8(header);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    curl_slist* list = Curl().slist_append(impl_->headers, line.c_str());
    if (!list) return false;
    impl_->headers = list;
    return true;
}

bool CHttpTransport::Send(const unsigned char* body, std::uint32_t length) {
    Impl& d = *impl_;
    CURL* easy = d.easy;
    // Only the headers the request logic asked for: no Accept line, and the body goes out
    // at once rather than after an Expect: 100-continue round trip.
    for (const char* drop : {"Accept:", "Expect:"}) {
        curl_slist* list = Curl().slist_append(d.headers, drop);
        if (!list) return false;
        d.headers = list;
    }
    long stallSeconds = std::max<long>(1, long((HttpStallTimeoutMs() + 999) / 1000));
    bool ok =
        Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, d.headers) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        // The length is judged by the request logic from the raw headers, the same
        // way in both builds; the body is read up to that length and no further.
        Curl().easy_setopt(easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(HttpConnectTimeoutMs())) ==
            CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, long(kHttpLowSpeedBytesPerSecond)) ==
            CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveChunk) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &d) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &d) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &d) == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    // Certificates are checked against the system's store, or the tests' own certificate.
    const std::string testCa = HttpsTestCaFile();
    if (ok && !testCa.empty())
        ok = Curl().easy_setopt(easy, CURLOPT_CAINFO, testCa.c_str()) == CURLE_OK;
    if (ok && body) {
        static const char kEmpty[] = "";
        ok = Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(length)) == CURLE_OK &&
             Curl().easy_setopt(easy, CURLOPT_POSTFIELDS,
                                length ? reinterpret_cast<const char*>(body) : kEmpty) == CURLE_OK;
    }
    if (!ok || Curl().multi_add_handle(d.multi, easy) != CURLM_OK) return false;
    d.added = true;
    while (!d.finalHeaders && d.Step()) {
        if (d.Ended()) return false;
        if (!d.finalHeaders) d.Wait();
    }
    return d.finalHeaders || (d.done && d.doneCode == CURLE_OK);
}

bool CHttpTransport::QueryStatus(std::uint32_t& status) {
    long code = 0;
    if (Curl().easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code <= 0)
        return false;
    status = static_cast<std::uint32_t>(code);
    return true;
}

bool CHttpTransport::QueryHeader(const std::string& name, std::vector<std::string>& values) {
    values.clear();
    if (!impl_->finalHeaders) return false;
    for (const std::string& line : impl_->headerLines) {
        std::size_t colon = line.find(':');
        if (colon != name.size() || strncasecmp(line.c_str(), name.c_str(), colon) != 0) continue;
        std::size_t start = colon + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        values.push_back(line.substr(start));
    }
    return true;
}

bool CHttpTransport::Read(unsigned char* buffer, std::uint32_t size, std::uint32_t& bytesRead) {
    Impl& d = *impl_;
    bytesRead = 0;
    while (bytesRead < size) {
        std::size_t n = std::min<std::size_t>(size - bytesRead, d.Unread());
        if (n) {
            std::memcpy(buffer + bytesRead, d.buffered.data() + d.bufferedPos, n);
            d.bufferedPos += n;
            bytesRead += static_cast<std::uint32_t>(n);
            continue;
        }
        if (d.paused) {
            d.paused = false;
            Curl().easy_pause(d.easy, CURLPAUSE_CONT);  // may hand over held data at once
            continue;
        }
        if (d.done) {
            if (d.doneCode != CURLE_OK && bytesRead == 0) return false;
            break;
        }
        if (d.Ended()) return false;
        if (d.Step() && d.Unread() == 0 && !d.paused) d.Wait();
    }
    return true;
}
