#include "telemetry/disk_serial_methods.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "telemetry/disk_serial_decoders.h"

namespace {

// Device control codes and record sizes of the storage driver interfaces (packed records).
constexpr unsigned long kSmartGetVersion = 0x74080;
constexpr unsigned long kSmartRcvDriveData = 0x7C088;
constexpr unsigned long kScsiMiniport = 0x4D008;
constexpr unsigned long kScsiMiniportIdentify = 0x1B0501;
constexpr unsigned long kStorageQueryProperty = 0x2D1400;
constexpr unsigned long kStorageGetMediaSerialNumber = 0x2D0C10;
constexpr unsigned long kLegacyIdentifyCode = 1;

constexpr std::size_t kGetVersionOutSize = 24;
constexpr std::size_t kSendCmdInSize = 32;
constexpr std::size_t kSendCmdOutHeaderSize = 16;
constexpr std::size_t kIdentifySize = 512;
constexpr std::size_t kSrbIoControlSize = 28;
constexpr std::size_t kScsiBufferSize =
    kSrbIoControlSize + kSendCmdOutHeaderSize + kIdentifySize + 1;
constexpr std::size_t kStoragePropertyQuerySize = 12;
constexpr std::size_t kStorageOutSize = 8192;
constexpr std::size_t kSerialNumberOffsetAt = 24;
constexpr std::size_t kMediaSerialDataAt = 16;
// Four controller bytes, eight drive bytes and eight IDENTIFY blocks: 4 + 8 + 4096 = 4108.
constexpr std::size_t kLegacyOutSize = 4 + 8 + 8 * kIdentifySize;

// Offsets inside SENDCMDINPARAMS.
constexpr std::size_t kInFeatures = 4, kInSectorCount = 5, kInDriveHead = 9, kInCommand = 10,
                      kInDriveNumber = 12;
// Offset of the model number's first byte inside the IDENTIFY block.
constexpr std::size_t kIdentifyModelFirstByte = 54;

constexpr unsigned char kAtaIdentifyDevice = 0xEC;
constexpr unsigned char kAtaIdentifyPacketDevice = 0xA1;
constexpr unsigned long kRealtimePriorityClass = 0x100;
constexpr unsigned long kNormalPriorityClass = 0x20;

void PutU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetU32(const unsigned char* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The zero-terminated byte text at an offset, never reading past the buffer.
std::string TextAt(const std::vector<unsigned char>& buffer, std::size_t offset) {
    std::string text;
    for (std::size_t i = offset; i < buffer.size() && buffer[i] != 0; ++i)
        text.push_back(static_cast<char>(buffer[i]));
    return text;
}

std::wstring DeviceName(const wchar_t* prefix, int number, const wchar_t* suffix) {
    return prefix + std::to_wstring(number) + suffix;
}

bool AppendIfAcceptable(DiskSerialList& list, const std::wstring& text) {
    return IsAcceptableSerialText(text) && AppendDiskSerial(list, text);
}

}  // namespace

bool ReadSerialsSmart(DiskSerialList& list, CDiskDeviceIo& io) {
    bool added = false;
    for (int n = 0; n < 16 && DiskSerialListHasRoom(list); ++n) {
        void* device =
            io.Open(DeviceName(L"\\\\.\\PhysicalDrive", n, L""), CDiskDeviceIo::Access::ReadWrite);
        if (!device) continue;
        unsigned char version[kGetVersionOutSize] = {};
        if (!io.Control(device, kSmartGetVersion, nullptr, 0, version, sizeof version) ||
            version[3] == 0) {
            io.Close(device);
            continue;
        }
        const unsigned deviceMap = version[3];
        unsigned char in[kSendCmdInSize] = {};
        PutU32(in, kIdentifySize);
        in[kInFeatures] = 0;
        in[kInSectorCount] = 1;
        in[kInDriveHead] = (n % 2 == 0) ? 0xA0 : 0xB0;
        in[kInCommand] = ((deviceMap >> n) & 0x10) ? kAtaIdentifyPacketDevice : kAtaIdentifyDevice;
        in[kInDriveNumber] = static_cast<unsigned char>(n);
        unsigned char out[kSendCmdOutHeaderSize + kIdentifySize] = {};
        if (io.Control(device, kSmartRcvDriveData, in, sizeof in, out, sizeof out)) {
            // A blank serial counts as an answer too: the drive answered.
            AppendDiskSerial(list, IdentifyBlockSerial(out + kSendCmdOutHeaderSize));
            added = true;
        }
        io.Close(device);
    }
    return added;
}

bool ReadSerialsScsi(DiskSerialList& list, CDiskDeviceIo& io) {
    bool added = false;
    for (int n = 0; n < 16 && DiskSerialListHasRoom(list); ++n) {
        void* device =
            io.Open(DeviceName(L"\\\\.\\Scsi", n, L":"), CDiskDeviceIo::Access::ReadWrite);
        if (!device) continue;
        for (int j = 0; j < 2 && DiskSerialListHasRoom(list); ++j) {
            unsigned char buffer[kScsiBufferSize] = {};
            PutU32(buffer, kSrbIoControlSize);
            std::memcpy(buffer + 4, "SCSIDISK", 8);
            PutU32(buffer + 12, 10000);
            PutU32(buffer + 16, kScsiMiniportIdentify);
            PutU32(buffer + 20, 0);
            PutU32(buffer + 24, kSendCmdOutHeaderSize + kIdentifySize + 1);
            unsigned char* command = buffer + kSrbIoControlSize;
            command[kInCommand] = kAtaIdentifyDevice;
            command[kInDriveNumber] = static_cast<unsigned char>(j);
            const unsigned char* identify = buffer + kSrbIoControlSize + kSendCmdOutHeaderSize;
            if (io.Control(device, kScsiMiniport, buffer, kSrbIoControlSize + kSendCmdInSize,
                           buffer, sizeof buffer) &&
                identify[kIdentifyModelFirstByte] != 0) {
                AppendDiskSerial(list, IdentifyBlockSerial(identify));
                added = true;
            }
        }
        io.Close(device);
    }
    return added;
}

bool ReadSerialsStorage(DiskSerialList& list, CDiskDeviceIo& io) {
    bool added = false;
    std::vector<unsigned char> out(kStorageOutSize);
    for (int n = 0; n < 16 && DiskSerialListHasRoom(list); ++n) {
        void* device =
            io.Open(DeviceName(L"\\\\.\\PhysicalDrive", n, L""), CDiskDeviceIo::Access::QueryOnly);
        if (!device) continue;
        bool accepted = false;
        const unsigned char query[kStoragePropertyQuerySize] = {};
        std::fill(out.begin(), out.end(), 0);
        if (io.Control(device, kStorageQueryProperty, query, sizeof query, out.data(),
                       out.size())) {
            // An offset past the answer buffer gives no text rather than a read beyond it.
            const std::uint32_t offset = GetU32(out.data() + kSerialNumberOffsetAt);
            accepted = AppendIfAcceptable(list, HexSerialToText(TextAt(out, offset)));
        }
        if (!accepted) {
            std::fill(out.begin(), out.end(), 0);
            if (io.Control(device, kStorageGetMediaSerialNumber, nullptr, 0, out.data(),
                           out.size()))
                accepted =
                    AppendIfAcceptable(list, MediaSerialToText(TextAt(out, kMediaSerialDataAt)));
        }
        added = added || accepted;
        io.Close(device);
    }
    return added;
}

bool ReadSerialsVxd(DiskSerialList& list, CDiskDeviceIo& io) {
    io.SetPriorityClass(kRealtimePriorityClass);
    bool opened = false;
    if (void* device =
            io.Open(L"\\\\.\\IDE21201.VXD", CDiskDeviceIo::Access::LegacyDeleteOnClose)) {
        opened = true;
        std::vector<unsigned char> out(kLegacyOutSize);
        // The device writes the whole structure; its real size is declared so that a device
        // honouring the size cannot write past the buffer either.
        io.Control(device, kLegacyIdentifyCode, nullptr, 0, out.data(), out.size());
        io.Close(device);
        for (int i = 0; i < 8 && DiskSerialListHasRoom(list); ++i) {
            if (out[i / 2] != 0 && out[4 + i] != 0)
                AppendDiskSerial(list, IdentifyBlockSerial(out.data() + 12 + i * kIdentifySize));
        }
    }
    io.SetPriorityClass(kNormalPriorityClass);
    return opened;
}

void CollectDiskSerials(DiskSerialList& list, CDiskDeviceIo& io) {
    if (io.IsNtPlatform()) {
        if (!ReadSerialsSmart(list, io) && !ReadSerialsScsi(list, io)) ReadSerialsStorage(list, io);
        return;
    }
    for (int attempt = 0; attempt < 10; ++attempt)
        if (ReadSerialsVxd(list, io)) break;
}
