#include "net/download_file.h"

#include "platform/win32.h"

namespace {
HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
}  // namespace

bool CDownloadFile::Create(const std::wstring& path) {
    Close();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool CDownloadFile::Write(const unsigned char* data, std::uint32_t size) {
    if (handle_ == -1) return false;
    DWORD written = 0;
    // A short write counts as a failure too.
    return WriteFile(AsHandle(handle_), data, size, &written, nullptr) && written == size;
}

void CDownloadFile::Close() {
    if (handle_ == -1) return;
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
}

void DeleteDownloadedFile(const std::wstring& path) { DeleteFileW(path.c_str()); }
