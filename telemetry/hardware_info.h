// The facts gathered during one machine fingerprint build.
#pragma once

#include <cstdint>

#include "telemetry/disk_serial_list.h"

struct HardwareInfo {
    void* hProcess = nullptr;
    std::uintptr_t processMask = 0;
    std::uintptr_t systemMask = 0;
    std::uintptr_t trialMask = 0;  // the one-processor mask to run on; doubled after use
    DiskSerialList diskSerials;
};
