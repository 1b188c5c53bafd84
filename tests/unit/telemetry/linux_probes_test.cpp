// The Linux sources of hardware facts, over trees the test builds in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "telemetry/linux_disk_probe.h"
#include "telemetry/linux_net_probe.h"
#include "telemetry/linux_process_probe.h"

namespace {

namespace fs = std::filesystem;

class LinuxProbes : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("zem-telemetry-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    void Link(const fs::path& relative, const fs::path& target) {
        fs::create_directories((root_ / relative).parent_path());
        fs::create_symlink(target, root_ / relative);
    }
    std::string Path(const char* relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

// The bytes of a literal, embedded zero bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::wstring First(DiskSerialList& list) {
    wchar_t out[kDiskSerialChars] = {};
    return TakeNextDiskSerial(list, out) ? std::wstring(out) : L"<none>";
}

TEST_F(LinuxProbes, PhysicalDisksInTheSystemsOrder) {
    Write("block/sdb/device/model", "x");
    Write("block/sdb/diskseq", "3\n");
    Write("block/nvme0n1/device/serial", "x");
    Write("block/nvme0n1/diskseq", "1\n");
    Write("block/sda/device/model", "x");  // no sequence number: after those that have one
    Write("block/loop0/device/x", "x");
    Write("block/zram0/size", "1");
    Write("block/vdz/size", "1");  // no device behind it
    // A sequence number that does not parse would read as 0 and come first: skipped.
    for (const char* bad : {"sdc", "sdd", "sde"})
        Write(std::string("block/") + bad + "/device/model", "x");
    Write("block/sdc/diskseq", "abc\n");
    Write("block/sdd/diskseq", "\n");
    Write("block/sde/diskseq", "99999999999999999999999");
    EXPECT_EQ(ListPhysicalDisks(Path("block")),
              (std::vector<std::string>{"nvme0n1", "sdb", "sda"}));
}

TEST_F(LinuxProbes, IdentifySerialsComeFirstEvenWhenBlank) {
    Write("block/sda/device/vpd_pg80", Bytes("\0\x80\0\x04WXYZ"));
    Write("block/sda/diskseq", "1");
    Write("block/sdb/device/vpd_pg80", Bytes("\0\x80\0\x04"
                                             "3257"));
    Write("block/sdb/diskseq", "2");
    LinuxDiskProbe probe{Path("block"), [](const std::string& disk, unsigned char identify[512]) {
                             if (disk != "sdb") return false;
                             for (int i = 20; i < 40; ++i) identify[i] = ' ';
                             return true;
                         }};
    DiskSerialList list;
    CollectLinuxDiskSerials(list, probe);
    ASSERT_EQ(list.serialCount, 1);
    EXPECT_EQ(First(list), L"");
}

TEST_F(LinuxProbes, IdentitySerialIsReadInTheKernelsOrder) {
    Write("block/sda/device/model", "x");
    // The kernel's identity block: the serial bytes at 20 to 39 already in reading order.
    LinuxDiskProbe probe{Path("block"), [](const std::string&, unsigned char identity[512]) {
                             const char serial[] = "     WD-WCAV12345678";
                             for (int i = 0; i < 20; ++i)
                                 identity[20 + i] = static_cast<unsigned char>(serial[i]);
                             return true;
                         }};
    DiskSerialList list;
    CollectLinuxDiskSerials(list, probe);
    ASSERT_EQ(list.serialCount, 1);
    EXPECT_EQ(First(list), L"WD-WCAV12345678");
}

TEST_F(LinuxProbes, ReportedSerialsAreDecodedAsTheStorageQueryTextIs) {
    // NVMe and virtual disks name the serial; SCSI disks through the unit serial number page.
    Write("block/nvme0n1/device/serial", "S3EVNX0K123456      \n");  // rejected once decoded
    Write("block/nvme0n1/diskseq", "1");
    Write("block/vda/device/features", "x");
    Write("block/vda/serial", "44575733");
    Write("block/vda/diskseq", "2");
    Write("block/sda/device/vpd_pg80", Bytes("\0\x80\0\x06"
                                             "3257\0\0"));
    Write("block/sda/diskseq", "3");
    Write("block/sdb/device/vpd_pg80", Bytes("\0\x83\0\x04"
                                             "3257"));  // not a serial page
    Write("block/sdb/diskseq", "4");
    DiskSerialList list;
    CollectLinuxDiskSerials(list, LinuxDiskProbe{Path("block"), nullptr});
    ASSERT_EQ(list.serialCount, 2);
    EXPECT_EQ(First(list), L"WD3W");
    EXPECT_EQ(First(list), L"W2");
}

TEST_F(LinuxProbes, AdaptersInIndexOrderWithoutLoopback) {
    Write("net/lo/ifindex", "1\n");
    Write("net/lo/type", "772\n");
    Write("net/lo/address", "00:00:00:00:00:00\n");
    Write("net/wlan0/ifindex", "3\n");
    Write("net/wlan0/type", "1\n");
    Write("net/wlan0/address", "00:1b:21:aa:bb:03\n");
    Write("net/wlan0/wireless/x", "");
    Link("net/wlan0/device/subsystem", "../../bus/pci");
    Write("net/tap0/ifindex", "2\n");
    Write("net/tap0/type", "1\n");
    Write("net/tap0/address", "0a:bc:de:01:23:45\n");
    Write("net/eth1/ifindex", "5\n");
    Write("net/eth1/type", "1\n");
    Write("net/eth1/address", "00:1b:21:aa:bb:05\n");
    Link("net/eth1/device/subsystem", "../../bus/pci");
    Write("net/usb0/ifindex", "4\n");
    Write("net/usb0/type", "1\n");
    Write("net/usb0/address", "00:1b:21:aa:bb:04\n");
    Link("net/usb0/device/subsystem", "../../bus/usb");

    const std::vector<AdapterEntry> adapters = ListLinuxAdapters(Path("net"));
    ASSERT_EQ(adapters.size(), 4u);
    EXPECT_EQ(adapters[0].name, "tap0");
    EXPECT_EQ(adapters[3].name, "eth1");
    EXPECT_EQ(FormatMac(adapters[0].address), L"0ABCDE012345");

    std::map<std::string, bool> physical;
    for (const AdapterEntry& a : adapters)
        physical[a.name] = IsPhysicalPciAdapterIn(Path("net"), a);
    EXPECT_EQ(physical, (std::map<std::string, bool>{
                            {"tap0", false}, {"wlan0", false}, {"usb0", false}, {"eth1", true}}));

    wchar_t out[kMacTextChars] = {};
    ASSERT_TRUE(ChooseAdapterMac(
        adapters, [&](const AdapterEntry& a) { return IsPhysicalPciAdapterIn(Path("net"), a); },
        out));
    EXPECT_EQ(std::wstring(out), L"001B21AABB05");
}

TEST_F(LinuxProbes, ProcessesMatchExecutableOrFirstArgumentBaseName) {
    Link("proc/10/exe", "/usr/lib/wine/wine-preloader");
    Write("proc/10/cmdline", Bytes("C:\\Program Files\\Bar\\QQmenu.exe\0--quiet\0"));
    Link("proc/11/exe", "/opt/cafe/wbc.exe");
    Write("proc/11/cmdline", Bytes(""));
    Write("proc/12/cmdline", Bytes("/usr/bin/娱乐中心.exe\0"));  // exe link unreadable
    Write("proc/self/cmdline", Bytes("Txwu.exe\0"));             // not a process id

    const struct {
        const char* name;
        bool running;
    } cases[] = {
        {"QQmenu.exe", true},   {"qqmenu.exe", false}, {"wine-preloader", true}, {"wbc.exe", true},
        {"娱乐中心.exe", true}, {"Txwu.exe", false},   {"--quiet", false},       {"Bar", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProcessRunningIn(Path("proc"), c.name), c.running) << c.name;
    EXPECT_FALSE(IsProcessRunningIn(Path("no-such-proc"), "wbc.exe"));
    // One walk gives every name the lookups above find.
    EXPECT_EQ(RunningProcessNamesIn(Path("proc")),
              (std::set<std::string>{"wine-preloader", "QQmenu.exe", "wbc.exe", "娱乐中心.exe"}));
    EXPECT_TRUE(RunningProcessNamesIn(Path("no-such-proc")).empty());
}

TEST(ProcessBaseName, SplitsOnEitherSeparator) {
    EXPECT_EQ(ProcessBaseName("/usr/bin/x"), "x");
    EXPECT_EQ(ProcessBaseName("C:\\a\\b.exe"), "b.exe");
    EXPECT_EQ(ProcessBaseName("plain"), "plain");
    EXPECT_EQ(ProcessBaseName("dir/"), "");
}

}  // namespace
