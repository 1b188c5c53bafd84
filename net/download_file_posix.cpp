#include "net/download_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "settings/helpers.h"

bool CDownloadFile::Create(const std::wstring& path) {
    Close();
    std::string narrow;
    if (!ToNarrow(path.c_str(), narrow) || narrow.empty()) return false;
    int fd = open(narrow.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    handle_ = fd;
    return true;
}

bool CDownloadFile::Write(const unsigned char* data, std::uint32_t size) {
    if (handle_ == -1) return false;
    std::uint32_t done = 0;
    while (done < size) {
        ssize_t n = write(static_cast<int>(handle_), data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

void CDownloadFile::Close() {
    if (handle_ == -1) return;
    close(static_cast<int>(handle_));
    handle_ = -1;
}

// unlink, not remove: remove would also take away an empty folder that a task still names
// when its file name was never formed.
void DeleteDownloadedFile(const std::wstring& path) {
    std::string narrow;
    if (ToNarrow(path.c_str(), narrow) && !narrow.empty()) unlink(narrow.c_str());
}
