// The network adapter part of the machine fingerprint: which adapter's address is used and
// how it is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kMacTextChars = 16;

// One adapter as the system lists it.
struct AdapterEntry {
    std::string name;  // the system's name for it (the adapter GUID text on Windows)
    unsigned char address[8] = {};
    unsigned type = 0;  // 6 is Ethernet
};

inline constexpr unsigned kAdapterTypeEthernet = 6;

// Twelve upper-case hex digits of the first six bytes.
std::wstring FormatMac(const unsigned char bytes[6]);

// The address of the first adapter the test calls physical, else of the first adapter;
// false when the list is empty. The address length is not looked at: six bytes always.
bool ChooseAdapterMac(const std::vector<AdapterEntry>& adapters,
                      const std::function<bool(const AdapterEntry&)>& isPhysical,
                      wchar_t out[kMacTextChars]);

// The verdict of the Windows test once its registry facts are known: a PnP instance id that
// starts with "PCI", then on Vista and later an Ethernet adapter type, before it a media
// subtype of 1. A null id means the value could not be read; a null subtype likewise.
bool PciAdapterVerdict(const wchar_t* pnpInstanceId, bool vistaOrLater, unsigned adapterType,
                       const std::uint32_t* mediaSubType);

// Platform parts.
bool IsVistaOrLater();
bool IsPhysicalPciAdapter(const AdapterEntry& adapter);
// Writes the chosen adapter's address text; false when no adapter could be used.
bool GetPhysicalMac(wchar_t out[kMacTextChars]);
