/*
 * Reads a file into a string through a POSIX descriptor, up to the caller's limit; failed opens,
 * failed reads and oversized files all give false.
 */
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "net/small_download.h"
#include "settings/helpers.h"

bool ReadSmallFile(const std::wstring& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::string narrow;
    if (!ToNarrow(path.c_str(), narrow) || narrow.empty()) return false;
    const int fd = open(narrow.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // One byte more than allowed tells a file that is too long.
    bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    bool ok = true;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        // A signal may interrupt the read before any byte arrives; that is retried, not counted as
        // a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return ok && got <= maxBytes;
}
