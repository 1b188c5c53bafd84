#include "net/perform_request.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/download_file.h"
#include "net/download_name.h"
#include "net/http_transport.h"
#include "net/redirect_rules.h"
#include "net/response_length.h"
#include "settings/helpers.h"

namespace {

constexpr std::uint32_t kBlockSize = 10240;
const wchar_t kAgent[] = L"HTTPDownloader";
const wchar_t kCloseHeader[] = L"Connection: close\r\n";
const wchar_t kPostHeader[] =
    L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n";

// The file path of a download, or false when the address gives no safe file name.
bool FormFilePath(const DownloadTask& task, std::wstring& path) {
    if (task.nameFromUrl) {
        std::wstring name = UrlFileName(task.url);
        if (!IsSafeDownloadName(name, false)) return false;
        path = AddBackslash(task.targetPath) + name;
    } else if (task.uniqueName) {
        std::wstring name = UrlFileName(task.url);
        if (!IsSafeDownloadName(name, true)) return false;
        path = AddBackslash(task.targetPath) + NewGuidString() + L"_" + name;
    } else {
        path = task.targetPath;
    }
    return true;
}

int Percent(std::uint32_t length, std::uint32_t remaining) {
    std::uint64_t got = std::uint64_t(length) - remaining;
    return static_cast<int>(std::min<std::uint64_t>(got * 100 / length, 100));
}

bool Cancelled(const DownloadTask& task) { return task.cancel && task.cancel->load(); }

// A failure caused by the stop request's abort is reported as the stop it is.
HttpResult Failed(HttpResult failure, const CStopFlag& stop) {
    return stop.IsSet() ? HttpResult::Stopped : failure;
}
// The same for the task's own cancel, which the transport watches as it does the stop.
HttpResult Failed(HttpResult failure, const CStopFlag& stop, const DownloadTask& task) {
    return Cancelled(task) ? HttpResult::Stopped : Failed(failure, stop);
}

HttpResult ReceiveBody(CHttpTransport& http, DownloadTask& task, std::uint32_t length,
                       CStopFlag& stop) {
    CDownloadFile file;
    if (!file.Create(task.targetPath)) return HttpResult::FileCreateFailed;
    unsigned char block[kBlockSize];
    std::uint32_t remaining = length;
    while (remaining > 0) {
        if (stop.IsSet() || Cancelled(task)) return HttpResult::Stopped;
        std::uint32_t got = 0;
        if (!http.Read(block, std::min(kBlockSize, remaining), got))
            return Failed(HttpResult::ReadFailed, stop, task);
        // The peer closed before the announced length arrived.
        if (got == 0) return Failed(HttpResult::ReadFailed, stop, task);
        remaining -= got;
        if (task.callback)
            task.callback(task.userData, task.kind, static_cast<int>(TaskEvent::Progress), 0,
                          static_cast<std::uintptr_t>(Percent(length, remaining)));
        if (!file.Write(block, got)) return HttpResult::WriteFailed;
    }
    return HttpResult::Ok;
}

// One exchange with the server: the request is sent and its status read. A redirect the
// rules allow gives the next address in next; every other outcome is final.
HttpResult Exchange(CHttpTransport& http, const std::wstring& address, const CrackedUrl& url,
                    bool post, const DownloadTask& task, CStopFlag& stop, std::uint32_t& status,
                    std::wstring& next) {
    if (!http.Open(kAgent)) return HttpResult::ConnectFailed;
    if (stop.IsSet()) return HttpResult::Stopped;
    if (!http.Connect(url)) return HttpResult::ConnectFailed;
    if (stop.IsSet()) return HttpResult::Stopped;

    if (!http.OpenRequest(post ? L"POST" : L"GET", url)) return HttpResult::RequestFailed;
    const std::wstring postHeader =
        task.bodyType.empty() ? kPostHeader : L"Content-Type: " + task.bodyType + L"\r\n";
    if (post && !http.AddHeader(postHeader)) return HttpResult::RequestFailed;
    // A capped download is dropped as soon as its length is over the cap; a connection kept
    // for reuse would first be drained (WinINet reads a whole hostile body on closing).
    if (task.maxBytes != 0 && !http.AddHeader(kCloseHeader)) return HttpResult::RequestFailed;
    if (stop.IsSet()) return HttpResult::Stopped;
    if (!http.Send(task.body.get(), post ? task.bodyLength : 0))
        return Failed(HttpResult::RequestFailed, stop, task);
    if (stop.IsSet() || Cancelled(task)) return HttpResult::Stopped;

    if (!http.QueryStatus(status) || status >= 400)
        return Failed(HttpResult::StatusFailed, stop, task);
    next.clear();
    std::vector<std::string> location;
    if (IsRedirectStatus(status) && http.QueryHeader("Location", location) && !location.empty()) {
        std::wstring wide;
        CrackedUrl target;
        // Only to http or https, never from https down to plain http.
        if (location.size() != 1 || !ToWide(location[0].c_str(), wide) ||
            !ResolveRedirect(address, wide, next) || !CrackUrl(next, target) ||
            !RedirectAllowed(url.scheme, target.scheme))
            return HttpResult::RequestFailed;
    }
    return HttpResult::Ok;
}

// The body length the final response announces, judged the same way in both builds.
HttpResult AnnouncedLength(CHttpTransport& http, std::uint32_t& length, const CStopFlag& stop) {
    std::vector<std::string> lengths, codings;
    if (!http.QueryHeader("Content-Length", lengths) ||
        !http.QueryHeader("Transfer-Encoding", codings))
        return Failed(HttpResult::StatusFailed, stop);
    return JudgeContentLength(lengths, codings, length) == LengthVerdict::Known
               ? HttpResult::Ok
               : HttpResult::StatusFailed;
}

}  // namespace

HttpResult PerformRequest(DownloadTask& task, CStopFlag& stop) {
    std::wstring address = task.url;
    CrackedUrl url;
    if (!CrackUrl(address, url) || url.scheme == UrlScheme::Other) return HttpResult::ConnectFailed;

    bool post = task.body != nullptr;
    std::unique_ptr<CHttpTransport> http;
    for (int redirects = 0;; ++redirects) {
        // The previous exchange is closed before the next one opens (and before the new
        // transport registers its abort action on the stop flag).
        http.reset();
        http = std::make_unique<CHttpTransport>(stop, task.cancel.get());
        std::uint32_t status = 0;
        std::wstring next;
        HttpResult result = Exchange(*http, address, url, post, task, stop, status, next);
        if (result != HttpResult::Ok) return result;
        if (next.empty()) break;
        if (redirects == kMaxRedirects) return HttpResult::RequestFailed;
        if (!RedirectKeepsMethod(status)) post = false;
        address = next;
        CrackUrl(address, url);  // checked by Exchange
    }
    if (task.targetPath.empty()) return HttpResult::Ok;

    std::wstring path;
    if (!FormFilePath(task, path)) return HttpResult::FileCreateFailed;
    // Formed once: a repeated attempt writes the same file instead of nesting a new name
    // (or a new GUID) under the path formed by the previous one.
    task.targetPath = path;
    task.nameFromUrl = false;
    task.uniqueName = false;

    std::uint32_t length = 0;
    HttpResult announced = AnnouncedLength(*http, length, stop);
    if (announced != HttpResult::Ok) return announced;
    // Refused before the file exists: a hostile server cannot fill the disk.
    if (task.maxBytes != 0 && length > task.maxBytes) {
        task.overCap = true;
        return HttpResult::StatusFailed;
    }
    if (stop.IsSet()) return HttpResult::Stopped;
    return ReceiveBody(*http, task, length, stop);
}
