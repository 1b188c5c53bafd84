// One HTTP request described by a DownloadTask, with the response body streamed into the
// task's file when it names one.
#pragma once

#include "net/download_task.h"
#include "net/stop_flag.h"

// Runs the request on the calling (worker) thread. The task's targetPath is rewritten to the
// full file path once that path is formed. Never throws, never shows anything.
HttpResult PerformRequest(DownloadTask& task, CStopFlag& stop);
