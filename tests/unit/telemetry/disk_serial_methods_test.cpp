#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "telemetry/disk_serial_methods.h"

namespace {

// The fake devices tell requests apart by these codes alone, so they have to equal the ones the
// collector sends.
constexpr unsigned long kSmartGetVersion = 0x74080;
constexpr unsigned long kSmartRcvDriveData = 0x7C088;
constexpr unsigned long kScsiMiniport = 0x4D008;
constexpr unsigned long kStorageQueryProperty = 0x2D1400;
constexpr unsigned long kStorageGetMediaSerialNumber = 0x2D0C10;

struct Request {
    std::wstring device;
    unsigned long code;
    std::vector<unsigned char> in;
    unsigned long outSize;
};

using Answer = std::function<bool(unsigned long code, unsigned char* out, unsigned long outSize)>;

// A machine's storage devices as chosen by the test. Devices opened for reading and writing
// need administrator rights.
class CFakeDiskDeviceIo final : public CDiskDeviceIo {
public:
    bool nt = true;
    bool administrator = true;
    std::map<std::wstring, Answer> devices;
    std::vector<std::wstring> opens;  // every attempt, with its access
    std::vector<Request> requests;
    std::vector<unsigned long> priorities;
    int openHandles = 0;

    bool IsNtPlatform() override { return nt; }

    void* Open(const std::wstring& name, Access access) override {
        opens.push_back(name + (access == Access::ReadWrite   ? L" rw"
                                : access == Access::QueryOnly ? L" q"
                                                              : L" legacy"));
        auto it = devices.find(name);
        if (it == devices.end() || (access == Access::ReadWrite && !administrator)) return nullptr;
        ++openHandles;
        return &*it;
    }

    bool Control(void* device, unsigned long code, const void* in, unsigned long inSize, void* out,
                 unsigned long outSize) override {
        auto* entry = static_cast<std::pair<const std::wstring, Answer>*>(device);
        const auto* bytes = static_cast<const unsigned char*>(in);
        requests.push_back(
            {entry->first, code, std::vector<unsigned char>(bytes, bytes + inSize), outSize});
        return entry->second(code, static_cast<unsigned char*>(out), outSize);
    }

    void Close(void*) override { --openHandles; }
    void SetPriorityClass(unsigned long priorityClass) override {
        priorities.push_back(priorityClass);
    }

    std::vector<Request> RequestsWith(unsigned long code) const {
        std::vector<Request> found;
        for (const Request& r : requests)
            if (r.code == code) found.push_back(r);
        return found;
    }
};

// An IDENTIFY block whose serial words hold the text (first character in the high byte).
void WriteIdentify(unsigned char* identify, const std::string& serial,
                   unsigned char modelFirstByte = 'M') {
    std::string padded = serial;
    padded.resize(20, ' ');
    for (int i = 0; i < 10; ++i) {
        identify[21 + 2 * i] = static_cast<unsigned char>(padded[2 * i]);
        identify[20 + 2 * i] = static_cast<unsigned char>(padded[2 * i + 1]);
    }
    identify[54] = modelFirstByte;
}

Answer SmartDisk(const std::string& serial, unsigned char deviceMap = 1) {
    return [=](unsigned long code, unsigned char* out, unsigned long outSize) {
        if (code == kSmartGetVersion) {
            out[3] = deviceMap;
            return true;
        }
        if (code == kSmartRcvDriveData && outSize >= 528) {
            WriteIdentify(out + 16, serial);
            return true;
        }
        return false;
    };
}

// A disk that answers the storage query with the text at the offset, and the media serial
// number query with mediaText when it is given.
Answer StorageDisk(const std::string& serialText, const char* mediaText = nullptr,
                   std::uint32_t offset = 0x100) {
    return [=](unsigned long code, unsigned char* out, unsigned long outSize) {
        if (code == kStorageQueryProperty) {
            std::memcpy(out + 24, &offset, 4);
            if (offset < outSize) std::memcpy(out + offset, serialText.data(), serialText.size());
            return true;
        }
        if (code == kStorageGetMediaSerialNumber && mediaText) {
            std::memcpy(out + 16, mediaText, std::strlen(mediaText));
            return true;
        }
        return false;
    };
}

std::wstring First(DiskSerialList& list) {
    wchar_t out[kDiskSerialChars] = {};
    return TakeNextDiskSerial(list, out) ? std::wstring(out) : L"<none>";
}

TEST(DiskSerialMethods, SmartEntryEvenBlankStopsTheOtherMethods) {
    CFakeDiskDeviceIo io;
    io.devices[L"\\\\.\\PhysicalDrive0"] = [](unsigned long code, unsigned char* out,
                                              unsigned long outSize) {
        return SmartDisk("")(code, out, outSize) || StorageDisk("3257")(code, out, outSize);
    };
    DiskSerialList list;
    CollectDiskSerials(list, io);
    EXPECT_EQ(list.serialCount, 1);
    EXPECT_EQ(First(list), L"");
    for (const std::wstring& open : io.opens)
        EXPECT_EQ(open.find(L"Scsi"), std::wstring::npos) << open;
    EXPECT_TRUE(io.RequestsWith(kStorageQueryProperty).empty());
    EXPECT_EQ(io.openHandles, 0);
}

TEST(DiskSerialMethods, SmartRequestsFollowTheDriveNumberAndDeviceMap) {
    CFakeDiskDeviceIo io;
    // Bit 4 of the map shifted by the drive number asks for the packet-device command.
    io.devices[L"\\\\.\\PhysicalDrive0"] = SmartDisk("LOW-DISK", 0x21);
    io.devices[L"\\\\.\\PhysicalDrive1"] = SmartDisk("HIGH-DISK", 0x21);
    DiskSerialList list;
    CollectDiskSerials(list, io);
    ASSERT_EQ(list.serialCount, 2);
    EXPECT_EQ(First(list), L"LOW-DISK");  // only the lower-numbered disk is handed out
    EXPECT_EQ(First(list), L"HIGH-DISK");

    const std::vector<Request> reads = io.RequestsWith(kSmartRcvDriveData);
    ASSERT_EQ(reads.size(), 2u);
    for (int n = 0; n < 2; ++n) {
        const std::vector<unsigned char>& in = reads[n].in;
        ASSERT_EQ(in.size(), 32u);
        EXPECT_EQ(in[0] | (in[1] << 8), 512);
        EXPECT_EQ(in[5], 1);                      // sector count
        EXPECT_EQ(in[9], n == 0 ? 0xA0 : 0xB0);   // drive/head
        EXPECT_EQ(in[10], n == 0 ? 0xEC : 0xA1);  // command
        EXPECT_EQ(in[12], n);                     // drive number
        EXPECT_EQ(reads[n].outSize, 528u);
    }
    EXPECT_EQ(io.opens.size(), 16u);  // every drive name is tried once
    EXPECT_EQ(io.openHandles, 0);
}

TEST(DiskSerialMethods, SmartSkipsDrivesWithoutIdeDevices) {
    CFakeDiskDeviceIo io;
    io.devices[L"\\\\.\\PhysicalDrive0"] = SmartDisk("NOT-IDE", 0);
    io.devices[L"\\\\.\\PhysicalDrive1"] = StorageDisk("3257");
    DiskSerialList list;
    CollectDiskSerials(list, io);
    EXPECT_TRUE(io.RequestsWith(kSmartRcvDriveData).empty());
    EXPECT_EQ(First(list), L"W2");  // found by the storage method
    EXPECT_EQ(io.openHandles, 0);
}

TEST(DiskSerialMethods, WithoutAdministratorRightsTheStorageQueryGivesTheSerial) {
    CFakeDiskDeviceIo io;
    io.administrator = false;
    io.devices[L"\\\\.\\PhysicalDrive0"] = [](unsigned long code, unsigned char* out,
                                              unsigned long outSize) {
        return SmartDisk("ADMIN-ONLY")(code, out, outSize) ||
               StorageDisk("44575733")(code, out, outSize);
    };
    io.devices[L"\\\\.\\Scsi0:"] = [](unsigned long, unsigned char*, unsigned long) {
        return true;
    };
    DiskSerialList list;
    CollectDiskSerials(list, io);
    EXPECT_EQ(First(list), L"WD3W");
    const std::vector<Request> queries = io.RequestsWith(kStorageQueryProperty);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].in, std::vector<unsigned char>(12, 0));
    EXPECT_EQ(queries[0].outSize, 8192u);
    EXPECT_TRUE(io.RequestsWith(kStorageGetMediaSerialNumber).empty());
}

TEST(DiskSerialMethods, RejectedStorageSerialFallsBackToTheMediaSerialNumber) {
    CFakeDiskDeviceIo io;
    io.administrator = false;
    // Plain text decoded as hex starts with a character outside ASCII: not accepted.
    io.devices[L"\\\\.\\PhysicalDrive0"] = StorageDisk("S3EVNX0K", "Wxxx2xxx-xxx9");
    // Neither text of this drive is accepted; the next drive provides the serial.
    io.devices[L"\\\\.\\PhysicalDrive1"] = StorageDisk("----", "-abc");
    // A serial offset beyond the answer gives no text and no read outside it.
    io.devices[L"\\\\.\\PhysicalDrive2"] = StorageDisk("", "Qxxx", 0xFFFFFFF0u);
    DiskSerialList list;
    CollectDiskSerials(list, io);
    ASSERT_EQ(list.serialCount, 2);
    EXPECT_EQ(First(list), L"W2-9");
    EXPECT_EQ(First(list), L"Q");
    EXPECT_EQ(io.RequestsWith(kStorageGetMediaSerialNumber).size(), 3u);
}

TEST(DiskSerialMethods, ScsiMiniportAsksBothDrivesAndNeedsAModel) {
    CFakeDiskDeviceIo io;
    io.devices[L"\\\\.\\Scsi3:"] = [](unsigned long code, unsigned char* out,
                                      unsigned long outSize) {
        if (code != kScsiMiniport || outSize != 557) return false;
        const unsigned char drive = out[28 + 12];
        WriteIdentify(out + 44, drive == 0 ? "NO-MODEL" : "SCSI-ONE", drive == 0 ? 0 : 'M');
        return true;
    };
    DiskSerialList list;
    CollectDiskSerials(list, io);
    ASSERT_EQ(list.serialCount, 1);
    EXPECT_EQ(First(list), L"SCSI-ONE");

    const std::vector<Request> asks = io.RequestsWith(kScsiMiniport);
    ASSERT_EQ(asks.size(), 2u);
    const std::vector<unsigned char>& in = asks[1].in;
    ASSERT_EQ(in.size(), 60u);
    EXPECT_EQ(in[0], 28);
    EXPECT_EQ(std::string(in.begin() + 4, in.begin() + 12), "SCSIDISK");
    EXPECT_EQ(in[12] | (in[13] << 8), 10000);
    EXPECT_EQ(in[16] | (in[17] << 8) | (in[18] << 16), 0x1B0501);
    EXPECT_EQ(in[24] | (in[25] << 8), 529);
    EXPECT_EQ(in[28 + 10], 0xEC);
    EXPECT_EQ(in[28 + 12], 1);
    EXPECT_EQ(in[28 + 0], 0);  // buffer size and drive/head stay zero
    EXPECT_EQ(in[28 + 9], 0);
    EXPECT_EQ(io.openHandles, 0);
}

TEST(DiskSerialMethods, LegacyDeviceOnOlderSystems) {
    CFakeDiskDeviceIo io;
    io.nt = false;
    io.devices[L"\\\\.\\IDE21201.VXD"] = [](unsigned long code, unsigned char* out,
                                            unsigned long outSize) {
        if (code != 1 || outSize < 4108) return false;
        out[0] = 1;           // controller 0 present
        out[4] = out[5] = 1;  // its two drives present
        out[6] = 1;           // a drive on the absent controller 1 does not count
        WriteIdentify(out + 12 + 0 * 512, "MASTER");
        WriteIdentify(out + 12 + 1 * 512, "SLAVE");
        WriteIdentify(out + 12 + 2 * 512, "ORPHAN");
        return true;
    };
    DiskSerialList list;
    CollectDiskSerials(list, io);
    ASSERT_EQ(list.serialCount, 2);
    EXPECT_EQ(First(list), L"MASTER");
    EXPECT_EQ(First(list), L"SLAVE");
    EXPECT_EQ(io.priorities, (std::vector<unsigned long>{0x100, 0x20}));
    EXPECT_EQ(io.opens, std::vector<std::wstring>{L"\\\\.\\IDE21201.VXD legacy"});
}

TEST(DiskSerialMethods, MissingLegacyDeviceIsTriedTenTimesAndPriorityComesBack) {
    CFakeDiskDeviceIo io;
    io.nt = false;
    DiskSerialList list;
    CollectDiskSerials(list, io);
    EXPECT_EQ(list.serialCount, 0);
    EXPECT_EQ(io.opens.size(), 10u);
    ASSERT_EQ(io.priorities.size(), 20u);
    EXPECT_EQ(io.priorities.back(), 0x20u);
}

TEST(DiskSerialList, HoldsThirtyTwoSerialsOfSixtyThreeCharacters) {
    DiskSerialList list;
    for (int i = 0; i < kMaxDiskSerials; ++i)
        EXPECT_TRUE(AppendDiskSerial(list, std::wstring(70, L'A' + (i % 26))));
    EXPECT_FALSE(AppendDiskSerial(list, L"one too many"));
    EXPECT_EQ(list.serialCount, 32);
    EXPECT_EQ(First(list), std::wstring(63, L'A'));
}

}  // namespace
