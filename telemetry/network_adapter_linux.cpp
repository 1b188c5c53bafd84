// Adapters on Linux, from sysfs.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "telemetry/linux_net_probe.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSysNetDir = "/sys/class/net";
// ARP hardware types as the kernel writes them in an interface's type file; they differ from the
// adapter types used in AdapterEntry.
constexpr long kArpEthernet = 1;
constexpr long kArpLoopback = 772;

std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

long NumberIn(const fs::path& path, long fallback) {
    const std::string text = FirstLine(path);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    return end == text.c_str() ? fallback : value;
}

// "aa:bb:cc:dd:ee:ff" into bytes; missing bytes stay zero.
void ParseAddress(const std::string& text, unsigned char address[8]) {
    std::size_t at = 0;
    for (int i = 0; i < 8 && at < text.size(); ++i) {
        address[i] =
            static_cast<unsigned char>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
        at = text.find(':', at);
        if (at == std::string::npos) break;
        ++at;
    }
}

}  // namespace

std::vector<AdapterEntry> ListLinuxAdapters(const std::string& sysNetDir) {
    struct Indexed {
        long index;
        AdapterEntry entry;
    };
    std::vector<Indexed> found;
    std::error_code error;
    for (fs::directory_iterator it(sysNetDir, error), end; !error && it != end;
         it.increment(error)) {
        const long arpType = NumberIn(it->path() / "type", -1);
        if (arpType == kArpLoopback) continue;
        Indexed item{NumberIn(it->path() / "ifindex", 0), {}};
        item.entry.name = it->path().filename().string();
        ParseAddress(FirstLine(it->path() / "address"), item.entry.address);
        item.entry.type = arpType == kArpEthernet ? kAdapterTypeEthernet : 0;
        found.push_back(item);
    }
    std::sort(found.begin(), found.end(), [](const Indexed& a, const Indexed& b) {
        return a.index != b.index ? a.index < b.index : a.entry.name < b.entry.name;
    });
    std::vector<AdapterEntry> adapters;
    for (const Indexed& item : found) adapters.push_back(item.entry);
    return adapters;
}

bool IsPhysicalPciAdapterIn(const std::string& sysNetDir, const AdapterEntry& adapter) {
    const fs::path dir = fs::path(sysNetDir) / adapter.name;
    std::error_code error;
    const fs::path subsystem = fs::read_symlink(dir / "device" / "subsystem", error);
    if (error || subsystem.filename() != "pci") return false;
    if (adapter.type != kAdapterTypeEthernet) return false;
    return !fs::exists(dir / "wireless", error) && !fs::exists(dir / "phy80211", error);
}

// Not a Windows system: the Windows version test never holds.
bool IsVistaOrLater() { return false; }

bool IsPhysicalPciAdapter(const AdapterEntry& adapter) {
    return IsPhysicalPciAdapterIn(kSysNetDir, adapter);
}

bool GetPhysicalMac(wchar_t out[kMacTextChars]) {
    return ChooseAdapterMac(ListLinuxAdapters(kSysNetDir), IsPhysicalPciAdapter, out);
}
