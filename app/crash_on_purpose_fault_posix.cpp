#include "app/crash_on_purpose_fault.h"

#include <cstdint>

// An address below the lowest the system ever maps, not the null pointer: a sanitizer build
// would stop at a null write itself, before the fault the test wants.
void FaultOnPurpose() {
    volatile int* nowhere = reinterpret_cast<volatile int*>(std::uintptr_t{0x1000});
    *nowhere = 1;
}
