// The record of one background network request, the callback through which it reports, and
// the codes it reports with.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Receives a task's events on the worker thread that runs it:
// (userData, kind, event, result, extra).
using TaskCallback = void (*)(std::uintptr_t userData, int kind, int event, int result,
                              std::uintptr_t extra);

enum class TaskEvent : int {
    Started = 1,   // before the first attempt; result 0, extra 0
    Progress = 2,  // after each block read; result 0, extra the percent received (0..100)
    Finished = 3,  // after the last attempt; result the HttpResult, extra the task itself
};

enum class HttpResult : int {
    Ok = 0,
    Stopped = -1,
    ConnectFailed = -2,
    RequestFailed = -3,
    StatusFailed = -4,
    FileCreateFailed = -5,
    ReadFailed = -6,
    WriteFailed = -7,
};

struct DownloadTask {
    std::wstring url;         // absolute http or https address, query included
    std::wstring targetPath;  // empty: body not read; a folder (nameFromUrl/uniqueName) or a file
    std::unique_ptr<unsigned char[]> body;  // non-null makes the request a POST
    std::uint32_t bodyLength = 0;
    std::wstring bodyType;  // the body's media type (empty: a form's fields)
    int retries = 0;        // extra attempts after a failed one
    TaskCallback callback = nullptr;
    std::uintptr_t userData = 0;
    int kind = 0;
    bool nameFromUrl = false;  // file name is the last segment of url, inside targetPath
    bool uniqueName = false;   // file name is a new GUID, "_" and the last segment of url
    bool deleteOnFailure = true;
    // Longest body accepted (0: any): a response announcing more fails with StatusFailed
    // before its file is created, and overCap is set.
    std::uint64_t maxBytes = 0;
    bool overCap = false;
    // Set by whoever queued the task to end it early (the player cancels the installer's
    // download): checked before each block, it ends the transfer as Stopped.
    std::shared_ptr<std::atomic<bool>> cancel;
};
