// The file a download streams into, and its removal after a failed download.
#pragma once

#include <cstdint>
#include <string>

class CDownloadFile {
public:
    CDownloadFile() = default;
    ~CDownloadFile() { Close(); }
    CDownloadFile(const CDownloadFile&) = delete;
    CDownloadFile& operator=(const CDownloadFile&) = delete;

    // Creates the file anew for writing (an existing one is truncated).
    bool Create(const std::wstring& path);
    bool Write(const unsigned char* data, std::uint32_t size);
    void Close();

private:
    std::intptr_t handle_ = -1;
};

// Deletes a file; a folder or a missing path is left alone. The result is not reported.
void DeleteDownloadedFile(const std::wstring& path);
