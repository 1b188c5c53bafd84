#include "net/perform_request.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "net/download_file.h"
#include "net/http_transport.h"
#include "settings/helpers.h"

namespace {

constexpr std::uint32_t kBlockSize = 10240;
const wchar_t kAgent[] = L"HTTPDownloader";
const wchar_t kPostHeader[] = L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n";

// A name taken from an address must stay inside the target folder.
bool StaysInFolder(const std::wstring& name, bool mayBeEmpty) {
    if (name.empty()) return mayBeEmpty;
    if (name == L"." || name == L"..") return false;
    return name.find(L'/') == std::wstring::npos && name.find(kPathSeparator) == std::wstring::npos;
}

// The file path of a download, or false when the address gives no safe file name.
bool FormFilePath(const DownloadTask& task, std::wstring& path) {
    if (task.nameFromUrl) {
        std::wstring name = UrlFileName(task.url);
        if (!StaysInFolder(name, false)) return false;
        path = AddBackslash(task.targetPath) + name;
    } else if (task.uniqueName) {
        std::wstring name = UrlFileName(task.url);
        if (!StaysInFolder(name, true)) return false;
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

// A failure caused by the stop request's abort is reported as the stop it is.
HttpResult Failed(HttpResult failure, const CStopFlag& stop) {
    return stop.IsSet() ? HttpResult::Stopped : failure;
}

HttpResult ReceiveBody(CHttpTransport& http, DownloadTask& task, std::uint32_t length,
                       CStopFlag& stop) {
    CDownloadFile file;
    if (!file.Create(task.targetPath)) return HttpResult::FileCreateFailed;
    unsigned char block[kBlockSize];
    std::uint32_t remaining = length;
    while (remaining > 0) {
        if (stop.IsSet()) return HttpResult::Stopped;
        std::uint32_t got = 0;
        if (!http.Read(block, std::min(kBlockSize, remaining), got))
            return Failed(HttpResult::ReadFailed, stop);
        // The peer closed before the announced length arrived.
        if (got == 0) return Failed(HttpResult::ReadFailed, stop);
        remaining -= got;
        if (task.callback)
            task.callback(task.userData, task.kind, static_cast<int>(TaskEvent::Progress), 0,
                          static_cast<std::uintptr_t>(Percent(length, remaining)));
        if (!file.Write(block, got)) return HttpResult::WriteFailed;
    }
    return HttpResult::Ok;
}

} // namespace

HttpResult PerformRequest(DownloadTask& task, CStopFlag& stop) {
    CrackedUrl url;
    if (!CrackUrl(task.url, url) || url.scheme == UrlScheme::Other)
        return HttpResult::ConnectFailed;

    CHttpTransport http(stop);
    if (!http.Open(kAgent)) return HttpResult::ConnectFailed;
    if (stop.IsSet()) return HttpResult::Stopped;
    if (!http.Connect(url)) return HttpResult::ConnectFailed;
    if (stop.IsSet()) return HttpResult::Stopped;

    const bool post = task.body != nullptr;
    if (!http.OpenRequest(post ? L"POST" : L"GET", url)) return HttpResult::RequestFailed;
    if (post && !http.AddHeader(kPostHeader)) return HttpResult::RequestFailed;
    if (stop.IsSet()) return HttpResult::Stopped;
    if (!http.Send(task.body.get(), post ? task.bodyLength : 0))
        return Failed(HttpResult::RequestFailed, stop);
    if (stop.IsSet()) return HttpResult::Stopped;

    std::uint32_t status = 0;
    if (!http.QueryStatus(status) || status >= 400) return HttpResult::StatusFailed;
    if (task.targetPath.empty()) return HttpResult::Ok;

    std::wstring path;
    if (!FormFilePath(task, path)) return HttpResult::FileCreateFailed;
    // Formed once: a repeated attempt writes the same file instead of nesting a new name
    // (or a new GUID) under the path formed by the previous one.
    task.targetPath = path;
    task.nameFromUrl = false;
    task.uniqueName = false;

    std::uint32_t length = 0;
    if (!http.QueryContentLength(length)) return HttpResult::StatusFailed;
    // Refused before the file exists: a hostile server cannot fill the disk.
    if (task.maxBytes != 0 && length > task.maxBytes) {
        task.overCap = true;
        return HttpResult::StatusFailed;
    }
    if (stop.IsSet()) return HttpResult::Stopped;
    return ReceiveBody(http, task, length, stop);
}
