#include "telemetry/disk_serial_list.h"

#include <cwchar>

bool DiskSerialListHasRoom(const DiskSerialList& list) {
    return list.serialCount >= 0 && list.serialCount < kMaxDiskSerials;
}

bool AppendDiskSerial(DiskSerialList& list, const std::wstring& text) {
    if (!DiskSerialListHasRoom(list)) return false;
    wchar_t* slot = list.serials[list.serialCount];
    const std::size_t length =
        text.size() < kDiskSerialChars - 1 ? text.size() : kDiskSerialChars - 1;
    std::wmemcpy(slot, text.data(), length);
    slot[length] = L'\0';
    ++list.serialCount;
    return true;
}

bool TakeNextDiskSerial(DiskSerialList& list, wchar_t out[kDiskSerialChars]) {
    if (list.serialReadIndex < 0 || list.serialReadIndex >= list.serialCount) return false;
    std::wmemcpy(out, list.serials[list.serialReadIndex], kDiskSerialChars);
    out[kDiskSerialChars - 1] = L'\0';
    ++list.serialReadIndex;
    return true;
}
