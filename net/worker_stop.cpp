#include "net/worker_stop.h"

namespace {
thread_local CStopFlag* t_workerStop = nullptr;
}  // namespace

CStopFlag* CurrentWorkerStopFlag() { return t_workerStop; }
void SetCurrentWorkerStopFlag(CStopFlag* flag) { t_workerStop = flag; }
