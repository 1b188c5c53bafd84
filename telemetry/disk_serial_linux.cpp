// Disk serials on Linux, from sysfs and the IDENTIFY ioctl.
#include <fcntl.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "telemetry/disk_serial_decoders.h"
#include "telemetry/linux_disk_probe.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text up to the first zero byte or line end, as the kernel prints an attribute.
std::string AttributeText(const fs::path& path) {
    std::string text = ReadFileBytes(path);
    const std::size_t end = text.find_first_of(std::string("\0\n", 2));
    if (end != std::string::npos) text.resize(end);
    return text;
}

// The serial of a SCSI unit serial number page: a four-byte header whose bytes 2 and 3 give
// the length of the text that follows.
std::string UnitSerialPageText(const fs::path& path) {
    const std::string page = ReadFileBytes(path);
    if (page.size() < 4 || static_cast<unsigned char>(page[1]) != 0x80) return {};
    const std::size_t length =
        (static_cast<unsigned char>(page[2]) << 8) | static_cast<unsigned char>(page[3]);
    std::string text = page.substr(4, std::min(length, page.size() - 4));
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

// The serial text a disk reports through sysfs: NVMe controllers and virtual disks name it
// directly, SCSI and SATA disks through the unit serial number page.
std::string ReportedSerialText(const fs::path& disk) {
    for (const char* file : {"device/serial", "serial"}) {
        std::error_code error;
        if (fs::is_regular_file(disk / file, error)) return AttributeText(disk / file);
    }
    return UnitSerialPageText(disk / "device/vpd_pg80");
}

// Decimal digits only, and within 64 bits.
bool ParseDiskSequence(const std::string& text, std::uint64_t& sequence) {
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    sequence = value;
    return true;
}

bool IsVirtualBlockDevice(const std::string& name) {
    for (const char* prefix : {"loop", "ram", "zram", "dm-", "md", "nbd", "sr", "fd"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool ReadIdentifyFromDevice(const std::string& diskName, unsigned char identify[512]) {
    const std::string path = "/dev/" + diskName;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::memset(identify, 0, 512);
    const bool ok = ioctl(fd, HDIO_GET_IDENTITY, identify) == 0;
    close(fd);
    return ok;
}

}  // namespace

LinuxDiskProbe SystemLinuxDiskProbe() {
    LinuxDiskProbe probe;
    probe.readIdentify = ReadIdentifyFromDevice;
    return probe;
}

std::vector<std::string> ListPhysicalDisks(const std::string& sysBlockDir) {
    struct Disk {
        std::uint64_t sequence;
        std::string name;
    };
    std::vector<Disk> disks;
    std::error_code error;
    for (fs::directory_iterator it(sysBlockDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Partitions live below their disk; a disk without a device behind it is virtual.
        if (IsVirtualBlockDevice(name) || !fs::exists(it->path() / "device", error)) continue;
        // Without the attribute (older kernels) a disk sorts after those that have one; a
        // sequence number that does not parse is no disk order to trust: the disk is skipped.
        std::uint64_t sequence = UINT64_MAX;
        if (fs::exists(it->path() / "diskseq", error) &&
            !ParseDiskSequence(AttributeText(it->path() / "diskseq"), sequence))
            continue;
        disks.push_back({sequence, name});
    }
    std::sort(disks.begin(), disks.end(), [](const Disk& a, const Disk& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.name < b.name;
    });
    std::vector<std::string> names;
    for (const Disk& disk : disks) names.push_back(disk.name);
    return names;
}

void CollectLinuxDiskSerials(DiskSerialList& list, const LinuxDiskProbe& probe) {
    const std::vector<std::string> disks = ListPhysicalDisks(probe.sysBlockDir);
    bool identified = false;
    for (const std::string& disk : disks) {
        unsigned char identify[512] = {};
        if (!DiskSerialListHasRoom(list)) break;
        if (probe.readIdentify && probe.readIdentify(disk, identify)) {
            AppendDiskSerial(list, KernelIdentitySerial(identify));
            identified = true;
        }
    }
    if (identified) return;
    for (const std::string& disk : disks) {
        if (!DiskSerialListHasRoom(list)) break;
        const std::wstring text =
            HexSerialToText(ReportedSerialText(fs::path(probe.sysBlockDir) / disk));
        if (IsAcceptableSerialText(text)) AppendDiskSerial(list, text);
    }
}

bool GetFirstDiskSerial(DiskSerialList& list, wchar_t out[kDiskSerialChars]) {
    list.serialReadIndex = 0;
    CollectLinuxDiskSerials(list, SystemLinuxDiskProbe());
    return TakeNextDiskSerial(list, out);
}
