#include "telemetry/machine_id.h"

#include <cwchar>

#include "settings/helpers.h"
#include "telemetry/cpu_signature.h"
#include "telemetry/hardware_info.h"
#include "telemetry/md5_digest.h"
#include "telemetry/network_adapter.h"

namespace {

void AppendPart(wchar_t out[kFingerprintChars], const wchar_t* part) {
    if (!part) return;
    const std::size_t used = std::wcslen(out);
    const std::size_t room = kFingerprintChars - 1 - used;
    const std::size_t length = std::wcslen(part);
    std::wmemcpy(out + used, part, length < room ? length : room);
    out[used + (length < room ? length : room)] = L'\0';
}

}  // namespace

void AssembleFingerprint(const wchar_t* cpuSignature, const wchar_t* diskSerial,
                         const wchar_t* macText, wchar_t out[kFingerprintChars]) {
    AppendPart(out, cpuSignature);
    AppendPart(out, diskSerial);
    AppendPart(out, macText);
}

void BuildMachineFingerprint(wchar_t out[kFingerprintChars]) {
    HardwareInfo info;
    wchar_t cpu[kCpuSignatureChars] = {};
    wchar_t disk[kDiskSerialChars] = {};
    wchar_t mac[kMacTextChars] = {};
    const bool haveCpu = GetCpuSignature(info, cpu);
    const bool haveDisk = GetFirstDiskSerial(info.diskSerials, disk);
    const bool haveMac = GetPhysicalMac(mac);
    AssembleFingerprint(haveCpu ? cpu : nullptr, haveDisk ? disk : nullptr, haveMac ? mac : nullptr,
                        out);
}

std::wstring MachineIdFromFingerprint(const wchar_t* fingerprint) {
    std::string narrow;
    ToNarrow(fingerprint, narrow);
    unsigned char digest[16] = {};
    Md5Digest(narrow.data(), narrow.size(), digest);
    return HexLower(digest);
}

std::wstring GetMachineId() {
    wchar_t fingerprint[kFingerprintChars] = {};
    BuildMachineFingerprint(fingerprint);
    return MachineIdFromFingerprint(fingerprint);
}
