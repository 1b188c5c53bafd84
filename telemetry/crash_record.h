// The fields every crash record starts with, written by the platform's handler at the moment
// of the crash: no allocation, no locks.
#pragma once

#include <cstdint>

#include "telemetry/crash_text.h"

// The record's first lines: a title, "version=", "time=" and "machine=".
void AddCrashRecordHead(CCrashText& text, std::uint64_t unixTime, const char* machineId);
// "crash-<time, 12 digits>-<pid>" (without the extension) into text.
void AddCrashRecordName(CCrashText& text, std::uint64_t unixTime, std::uint64_t processId);
