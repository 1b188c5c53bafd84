#include <string>

#include "platform/win32.h"
#include "update/own_install.h"

bool CanReplaceProgramAt(const std::wstring& programPath) {
    const std::size_t separator = programPath.find_last_of(L"\\/");
    if (programPath.empty() || separator == std::wstring::npos) return false;
    // Access rights are what a write attempt meets: a probe file, gone once its handle closes.
    const std::wstring probe = programPath.substr(0, separator + 1) + L"zem-write-probe.tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
