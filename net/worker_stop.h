// The stop flag of the task-pool worker the calling thread is, so that work a task's
// callback does on that worker (a follow-up request, a wait for the user) ends when the
// pool is stopped.
#pragma once

#include "net/stop_flag.h"

// Null on a thread that is no worker.
CStopFlag* CurrentWorkerStopFlag();
void SetCurrentWorkerStopFlag(CStopFlag* flag);
