// The system runs some window callbacks (timers, and others on some systems) inside a handler
// of its own that swallows a fault, so that the launcher's deliberate one would not end it.
// The fault happens on a thread of its own instead, as an unhandled fault anywhere ends the
// process.
#include <windows.h>

#include "app/crash_on_purpose_fault.h"

namespace {

DWORD WINAPI Fault(void*) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

}  // namespace

void FaultOnPurpose() {
    HANDLE thread = CreateThread(nullptr, 0, Fault, nullptr, 0, nullptr);
    if (thread == nullptr) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
