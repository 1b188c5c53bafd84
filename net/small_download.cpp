#include "net/small_download.h"

#include "net/download_file.h"
#include "net/download_task.h"
#include "net/perform_request.h"
#include "net/stop_flag.h"

bool FetchSmallFile(const std::wstring& url, const std::wstring& path, std::size_t maxBytes,
                    std::string& bytes) {
    DownloadTask task;
    task.url = url;
    task.targetPath = path;
    task.maxBytes = maxBytes;
    // The request runs on the worker that finished the main download; the transport's
    // time-outs bound it.
    CStopFlag stop;
    const bool ok =
        PerformRequest(task, stop) == HttpResult::Ok && ReadSmallFile(path, maxBytes, bytes);
    DeleteDownloadedFile(path);
    return ok;
}
