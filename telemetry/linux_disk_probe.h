// Where the Linux build finds disk serials: the kernel's block-device tree and, where the
// process may open the device, the ATA IDENTIFY block. Tests point it at a tree of their own.
#pragma once

#include <functional>
#include <string>

#include "telemetry/disk_serial_list.h"

struct LinuxDiskProbe {
    std::string sysBlockDir = "/sys/block";
    // Fills the 512-byte IDENTIFY block of a disk given by its kernel name; false when the
    // disk cannot be asked (no ATA device, no permission).
    std::function<bool(const std::string& diskName, unsigned char identify[512])> readIdentify;
};

// The probe over the real system.
LinuxDiskProbe SystemLinuxDiskProbe();

// Physical disks in the order the system numbered them: the kernel's disk sequence number
// where it has one, else the name.
std::vector<std::string> ListPhysicalDisks(const std::string& sysBlockDir);

// Collects serials the way the Windows methods would see the same disks: first the IDENTIFY
// serial of every disk that gives one (even a blank one), and only when none did, the
// serial text the disk reports, decoded as the storage query's text is.
void CollectLinuxDiskSerials(DiskSerialList& list, const LinuxDiskProbe& probe);
