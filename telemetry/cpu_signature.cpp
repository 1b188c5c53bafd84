#include "telemetry/cpu_signature.h"

#include <cstdio>
#include <cwchar>

namespace {

struct CpuSignatureCache {
    wchar_t text[kCpuSignatureChars] = {};
    bool filled = false;
};

// Written only from the one fingerprint build of the user-interface thread.
CpuSignatureCache g_strCpuSignature;

}  // namespace

CpuSignatureRead ReadCpuSignature(HardwareInfo& info, CCpuAffinity& affinity,
                                  wchar_t out[kCpuSignatureChars]) {
    info.hProcess = affinity.CurrentProcess();
    if (!affinity.ReadMasks(info.processMask, info.systemMask))
        info.processMask = info.systemMask = 0;
    if (info.processMask != info.systemMask) return CpuSignatureRead::Missing;
    if (info.processMask == 0) return CpuSignatureRead::Empty;

    info.trialMask = 1;
    if ((info.trialMask & info.processMask) != 0 && affinity.SetMask(info.trialMask))
        affinity.YieldOnce();
    std::uint32_t r[4] = {};
    affinity.ReadLeaf1(r);
    char text[kCpuSignatureChars] = {};
    std::snprintf(text, sizeof text, "%08X-%08X-%08X-%08X", static_cast<unsigned>(r[0]),
                  static_cast<unsigned>(r[1]), static_cast<unsigned>(r[2]),
                  static_cast<unsigned>(r[3]));
    for (int i = 0; i < kCpuSignatureChars; ++i) out[i] = static_cast<wchar_t>(text[i]);
    info.trialMask <<= 1;
    affinity.Restore(info.processMask);
    return CpuSignatureRead::Filled;
}

bool GetCpuSignature(HardwareInfo& info, wchar_t out[kCpuSignatureChars]) {
    if (g_strCpuSignature.filled) {
        std::wmemcpy(out, g_strCpuSignature.text, kCpuSignatureChars);
        return true;
    }
    const CpuSignatureRead read = ReadCpuSignature(info, SystemCpuAffinity(), out);
    if (read == CpuSignatureRead::Missing) return false;
    if (read == CpuSignatureRead::Filled) {
        std::wmemcpy(g_strCpuSignature.text, out, kCpuSignatureChars);
        g_strCpuSignature.filled = true;
    }
    return true;
}
