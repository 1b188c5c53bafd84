// Affinity on Linux: the calling thread is pinned while the signature is read. The masks
// carry the first processors that fit a pointer-sized word; the thread's full set is what
// is restored.
#include <sched.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "telemetry/cpu_affinity.h"

namespace {

constexpr int kMaskBits = static_cast<int>(sizeof(std::uintptr_t) * 8);

std::uintptr_t LowMask(const cpu_set_t& set) {
    std::uintptr_t mask = 0;
    for (int cpu = 0; cpu < kMaskBits; ++cpu)
        if (CPU_ISSET(cpu, &set)) mask |= std::uintptr_t{1} << cpu;
    return mask;
}

// The processors the system has on line, from its "0-3,6" style list.
bool ReadOnlineCpus(cpu_set_t& set) {
    std::ifstream in("/sys/devices/system/cpu/online");
    std::string list;
    if (!std::getline(in, list)) return false;
    CPU_ZERO(&set);
    std::size_t at = 0;
    while (at < list.size()) {
        unsigned first = 0, last = 0;
        int used = 0;
        if (std::sscanf(list.c_str() + at, "%u-%u%n", &first, &last, &used) == 2 ||
            (std::sscanf(list.c_str() + at, "%u%n", &first, &used) == 1 && (last = first, true))) {
            for (unsigned cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &set);
            at += static_cast<std::size_t>(used);
        }
        if (at < list.size() && list[at] != ',') return false;
        ++at;
    }
    return true;
}

class CLinuxCpuAffinity final : public CCpuAffinity {
public:
    void* CurrentProcess() override { return nullptr; }

    bool ReadMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override {
        cpu_set_t online;
        saved_ = false;
        if (sched_getaffinity(0, sizeof original_, &original_) != 0 || !ReadOnlineCpus(online))
            return false;
        saved_ = true;
        processMask = LowMask(original_);
        systemMask = CPU_EQUAL(&original_, &online) ? processMask : LowMask(online);
        // Sets that differ only beyond the first word still count as restricted.
        if (!CPU_EQUAL(&original_, &online) && processMask == systemMask) systemMask = ~processMask;
        return true;
    }

    bool SetMask(std::uintptr_t mask) override {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < kMaskBits; ++cpu)
            if (mask & (std::uintptr_t{1} << cpu)) CPU_SET(cpu, &set);
        return sched_setaffinity(0, sizeof set, &set) == 0;
    }

    void Restore(std::uintptr_t) override {
        if (saved_) sched_setaffinity(0, sizeof original_, &original_);
    }

    void YieldOnce() override { sched_yield(); }
    void ReadLeaf1(std::uint32_t registers[4]) override { ExecuteCpuidLeaf1(registers); }

private:
    cpu_set_t original_{};
    bool saved_ = false;
};

}  // namespace

CCpuAffinity& SystemCpuAffinity() {
    static CLinuxCpuAffinity affinity;
    return affinity;
}
