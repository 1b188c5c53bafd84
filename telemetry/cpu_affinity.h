// Processor affinity and identification, as the CPU signature needs them. One implementation
// per platform; tests substitute their own.
#pragma once

#include <cstdint>

class CCpuAffinity {
public:
    virtual ~CCpuAffinity() = default;

    virtual void* CurrentProcess() = 0;
    // The masks of the process and of the system; false when they cannot be read.
    virtual bool ReadMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) = 0;
    virtual bool SetMask(std::uintptr_t mask) = 0;
    // Puts back the affinity read by ReadMasks.
    virtual void Restore(std::uintptr_t processMask) = 0;
    // Gives up the processor once so that the scheduler can move the thread.
    virtual void YieldOnce() = 0;
    // EAX, EBX, ECX, EDX of processor identification leaf 1.
    virtual void ReadLeaf1(std::uint32_t registers[4]) = 0;
};

// The platform's affinity operations.
CCpuAffinity& SystemCpuAffinity();

// Leaf 1 of the processor identification instruction on the current processor.
void ExecuteCpuidLeaf1(std::uint32_t registers[4]);
