#include "platform/win32.h"
#include "net/small_download.h"

bool ReadSmallFile(const std::wstring& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // One byte more than allowed tells a file that is too long.
    bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    bool ok = true;
    while (got < bytes.size()) {
        DWORD n = 0;
        if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n,
                      nullptr)) {
            ok = false;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(file);
    bytes.resize(got);
    return ok && got <= maxBytes;
}
