// Affinity on Windows: the whole process is pinned while the signature is read.
#include "platform/win32.h"
#include "telemetry/cpu_affinity.h"

namespace {

class CWin32CpuAffinity final : public CCpuAffinity {
public:
    void* CurrentProcess() override { return GetCurrentProcess(); }

    bool ReadMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override {
        DWORD_PTR process = 0, system = 0;
        if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return false;
        processMask = process;
        systemMask = system;
        return true;
    }

    bool SetMask(std::uintptr_t mask) override {
        return SetProcessAffinityMask(GetCurrentProcess(), mask) != FALSE;
    }
    void Restore(std::uintptr_t processMask) override {
        SetProcessAffinityMask(GetCurrentProcess(), processMask);
    }
    void YieldOnce() override { Sleep(0); }
    void ReadLeaf1(std::uint32_t registers[4]) override { ExecuteCpuidLeaf1(registers); }
};

}  // namespace

CCpuAffinity& SystemCpuAffinity() {
    static CWin32CpuAffinity affinity;
    return affinity;
}
