// Network adapters as the Linux kernel lists them under /sys/class/net. Tests point the
// functions at a tree of their own.
#pragma once

#include <string>
#include <vector>

#include "telemetry/network_adapter.h"

// Adapters in the system's order (interface index), the loopback device left out as the
// Windows adapter list leaves it out. Type 6 marks Ethernet-type interfaces.
std::vector<AdapterEntry> ListLinuxAdapters(const std::string& sysNetDir);

// A PCI device of Ethernet type that is not wireless.
bool IsPhysicalPciAdapterIn(const std::string& sysNetDir, const AdapterEntry& adapter);
