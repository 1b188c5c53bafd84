#include <cpuid.h>

#include "telemetry/cpu_affinity.h"

void ExecuteCpuidLeaf1(std::uint32_t registers[4]) {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    registers[0] = eax;
    registers[1] = ebx;
    registers[2] = ecx;
    registers[3] = edx;
}
