#include "telemetry/network_adapter.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

std::wstring FormatMac(const unsigned char bytes[6]) {
    char text[13] = {};
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5]);
    return std::wstring(text, text + 12);
}

bool ChooseAdapterMac(const std::vector<AdapterEntry>& adapters,
                      const std::function<bool(const AdapterEntry&)>& isPhysical,
                      wchar_t out[kMacTextChars]) {
    std::wstring text;
    for (const AdapterEntry& adapter : adapters) {
        if (isPhysical && isPhysical(adapter)) {
            text = FormatMac(adapter.address);
            break;
        }
    }
    if (text.empty() && !adapters.empty()) text = FormatMac(adapters.front().address);
    std::wmemset(out, 0, kMacTextChars);
    std::wmemcpy(out, text.data(), text.size());
    return !text.empty();
}

bool PciAdapterVerdict(const wchar_t* pnpInstanceId, bool vistaOrLater, unsigned adapterType,
                       const std::uint32_t* mediaSubType) {
    if (!pnpInstanceId) return false;
    const wchar_t* pci = L"PCI";
    for (int i = 0; i < 3; ++i)
        if (static_cast<wchar_t>(std::towupper(static_cast<wint_t>(pnpInstanceId[i]))) != pci[i])
            return false;  // a short id stops at its terminator
    if (vistaOrLater) return adapterType == kAdapterTypeEthernet;
    return mediaSubType && *mediaSubType == 1;
}
