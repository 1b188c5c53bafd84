// The processor signature part of the machine fingerprint.
#pragma once

#include "telemetry/cpu_affinity.h"
#include "telemetry/hardware_info.h"

inline constexpr int kCpuSignatureChars = 36;  // 35 characters and the terminator

enum class CpuSignatureRead {
    Missing,  // the process runs restricted to some processors
    Empty,    // the masks could not be read: the part is empty and nothing is kept
    Filled
};

// Reads the signature with the process pinned to the first processor, restoring the
// affinity afterwards.
CpuSignatureRead ReadCpuSignature(HardwareInfo& info, CCpuAffinity& affinity,
                                  wchar_t out[kCpuSignatureChars]);

// The process's CPU signature, read once and then kept; false when the part is missing.
bool GetCpuSignature(HardwareInfo& info, wchar_t out[kCpuSignatureChars]);
