#include "telemetry/crash_record.h"

#include "build_config.h"
#include "telemetry/crash_handler.h"

void AddCrashRecordHead(CCrashText& text, std::uint64_t unixTime, const char* machineId) {
    text.Add("Zemrath crash record\n");
    text.Add("version=").AddDecimal(ZEM_CLIENT_VERSION).Add(" ").Add(ZEM_VERSION_TEXT).Add("\n");
    text.Add("time=").AddDecimal(unixTime).Add("\n");
    text.Add("machine=").Add(machineId).Add("\n");
}

void AddCrashRecordName(CCrashText& text, std::uint64_t unixTime, std::uint64_t processId) {
    char digits[24];
    CCrashText time(digits, sizeof digits);
    time.AddDecimal(unixTime);
    text.Add(kCrashRecordPrefix);
    for (std::size_t pad = time.Length(); pad < 12; ++pad) text.Add("0");
    text.Add(time.Text()).Add("-").AddDecimal(processId);
}
