#include "app/crash_on_purpose_fault.h"

void FaultOnPurpose() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
