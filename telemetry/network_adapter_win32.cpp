// Adapters on Windows: the IP helper's adapter list and each adapter's connection key.
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/win32.h"
#include <iphlpapi.h>

#include "telemetry/network_adapter.h"

namespace {

// A registry value read into a 1024-byte buffer, always zero-terminated.
bool ReadValue(HKEY key, const wchar_t* name, unsigned char (&buffer)[1024 + sizeof(wchar_t)]) {
    std::memset(buffer, 0, sizeof buffer);
    DWORD size = 1024;
    return RegQueryValueExW(key, name, nullptr, nullptr, buffer, &size) == ERROR_SUCCESS;
}

}  // namespace

bool IsVistaOrLater() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           version.dwMajorVersion >= 6;
}

bool IsPhysicalPciAdapter(const AdapterEntry& adapter) {
    wchar_t name[128] = {};
    MultiByteToWideChar(CP_ACP, 0, adapter.name.c_str(), -1, name, 127);
    name[127] = L'\0';
    wchar_t path[512] = {};
    std::swprintf(path, 512,
                  L"System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-"
                  L"08002BE10318}\\%ls\\Connection",
                  name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    unsigned char buffer[1024 + sizeof(wchar_t)];
    bool result = false;
    if (ReadValue(key, L"PnpInstanceID", buffer)) {
        wchar_t pnp[4] = {};
        std::memcpy(pnp, buffer, 3 * sizeof(wchar_t));
        const bool vista = IsVistaOrLater();
        std::uint32_t subType = 0;
        bool subTypeRead = false;
        if (!vista) {
            unsigned char media[1024 + sizeof(wchar_t)];
            subTypeRead = ReadValue(key, L"MediaSubType", media);
            std::memcpy(&subType, media, sizeof subType);
        }
        result = PciAdapterVerdict(pnp, vista, adapter.type, subTypeRead ? &subType : nullptr);
    }
    RegCloseKey(key);
    return result;
}

bool GetPhysicalMac(wchar_t out[kMacTextChars]) {
    std::vector<unsigned char> buffer(sizeof(IP_ADAPTER_INFO));
    ULONG size = static_cast<ULONG>(buffer.size());
    DWORD status = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    if (status == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        status = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    if (status != ERROR_SUCCESS) return false;
    std::vector<AdapterEntry> adapters;
    for (const IP_ADAPTER_INFO* info = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data());
         info; info = info->Next) {
        AdapterEntry entry;
        entry.name = info->AdapterName;
        std::memcpy(entry.address, info->Address, sizeof entry.address);
        entry.type = info->Type;
        adapters.push_back(entry);
    }
    return ChooseAdapterMac(adapters, IsPhysicalPciAdapter, out);
}
