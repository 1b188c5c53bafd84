// The few storage-device operations the disk serial methods need, so that the methods (their
// request layouts and their order) are shared code and tests can answer them with chosen data.
#pragma once

#include <string>

class CDiskDeviceIo {
public:
    enum class Access {
        ReadWrite,           // reading and writing, sharing both
        QueryOnly,           // no access rights, sharing reading and writing
        LegacyDeleteOnClose  // no access, no sharing, delete-on-close (the legacy IDE device)
    };

    virtual ~CDiskDeviceIo() = default;

    // True on the NT family; the legacy device is asked only elsewhere.
    virtual bool IsNtPlatform() = 0;
    // An opened existing device, or nullptr.
    virtual void* Open(const std::wstring& name, Access access) = 0;
    // One device control request; out is zeroed by the caller.
    virtual bool Control(void* device, unsigned long code, const void* in, unsigned long inSize,
                         void* out, unsigned long outSize) = 0;
    virtual void Close(void* device) = 0;
    virtual void SetPriorityClass(unsigned long priorityClass) = 0;
};
