// The disk serial numbers collected during one fingerprint build, and the hand-out of the
// first one.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kMaxDiskSerials = 32;
inline constexpr int kDiskSerialChars = 64;  // 63 characters and the terminator

struct DiskSerialList {
    std::int32_t serialCount = 0;
    std::int32_t serialReadIndex = 0;
    wchar_t serials[kMaxDiskSerials][kDiskSerialChars] = {};
};

// True while the list has room for another serial.
bool DiskSerialListHasRoom(const DiskSerialList& list);
// Stores the text (cut to 63 characters) as the next serial; false when the list is full.
bool AppendDiskSerial(DiskSerialList& list, const std::wstring& text);
// Copies the serial at the read index into out (64 characters) and advances the index;
// false when there is none left.
bool TakeNextDiskSerial(DiskSerialList& list, wchar_t out[kDiskSerialChars]);

// Collects the machine's disk serials into the list and writes the first one into out.
// False when no disk gave one. Implemented once per platform.
bool GetFirstDiskSerial(DiskSerialList& list, wchar_t out[kDiskSerialChars]);
