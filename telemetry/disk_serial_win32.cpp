// Disk serials on Windows: the shared methods over real storage devices.
#include "platform/win32.h"
#include "telemetry/disk_serial_list.h"
#include "telemetry/disk_serial_methods.h"

namespace {

class CWin32DiskDeviceIo final : public CDiskDeviceIo {
public:
    bool IsNtPlatform() override {
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof version;
        return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }

    void* Open(const std::wstring& name, Access access) override {
        DWORD rights = 0, share = FILE_SHARE_READ | FILE_SHARE_WRITE, creation = OPEN_EXISTING,
              flags = 0;
        switch (access) {
            case Access::ReadWrite:
                rights = GENERIC_READ | GENERIC_WRITE;
                break;
            case Access::QueryOnly:
                break;
            case Access::LegacyDeleteOnClose:
                share = 0;
                creation = 0;
                flags = FILE_FLAG_DELETE_ON_CLOSE;
                break;
        }
        HANDLE device = CreateFileW(name.c_str(), rights, share, nullptr, creation, flags, nullptr);
        return device == INVALID_HANDLE_VALUE ? nullptr : device;
    }

    bool Control(void* device, unsigned long code, const void* in, unsigned long inSize, void* out,
                 unsigned long outSize) override {
        DWORD returned = 0;
        return DeviceIoControl(static_cast<HANDLE>(device), code, const_cast<void*>(in), inSize,
                               out, outSize, &returned, nullptr) != FALSE;
    }

    void Close(void* device) override { CloseHandle(static_cast<HANDLE>(device)); }

    void SetPriorityClass(unsigned long priorityClass) override {
        ::SetPriorityClass(GetCurrentProcess(), priorityClass);
    }
};

}  // namespace

bool GetFirstDiskSerial(DiskSerialList& list, wchar_t out[kDiskSerialChars]) {
    list.serialReadIndex = 0;
    CWin32DiskDeviceIo io;
    CollectDiskSerials(list, io);
    return TakeNextDiskSerial(list, out);
}
