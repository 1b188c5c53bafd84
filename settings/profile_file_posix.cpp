// Our INI store for Linux. Reads see either the old or the new file: a write builds the whole
// new text in a temporary file next to the target and renames it over the target. A lock file
// next to the target serialises read-modify-write between processes. A rewrite keeps every
// line it does not change byte for byte, also lines that are not UTF-8. A settings file that is
// a symbolic link is written through to its target, as the platform's INI writer does; the
// link stays.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/text/utf8_codec.h"
#include "settings/ini_text.h"
#include "settings/profile_file.h"
#include "settings/utf8_bytes.h"

namespace {

// Settings files are a few hundred bytes; anything beyond this is read only up to here, and
// never rewritten (a rewrite would lose the part that was not read).
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kStringCapacity = 260;
constexpr std::size_t kIntCapacity = 30;

struct FileText {
    bool exists = false;
    bool complete = false;  // the whole file was read
    mode_t mode = 0600;
    bool bom = false;   // a UTF-8 byte-order mark, kept on rewrite
    std::string bytes;  // after the byte-order mark

    // For reading values: malformed sequences read as U+FFFD.
    std::wstring Text() const { return Utf8ToWide(bytes); }
    // For a rewrite: malformed bytes are kept as they are.
    std::wstring LosslessText() const { return DecodeUtf8KeepingBytes(bytes.data(), bytes.size()); }
};

FileText ReadFileText(const std::string& path) {
    FileText result;
    // Non-blocking, so that a FIFO planted under the name cannot hang the launcher.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.complete = errno == ENOENT;
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        result.exists = true;
        return result;
    }
    result.exists = true;
    result.mode = info.st_mode & 07777;
    std::string bytes;
    char chunk[16384];
    bool more = true;
    while (bytes.size() <= kMaxFileBytes) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            more = got < 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    result.complete = !more && bytes.size() <= kMaxFileBytes;
    if (bytes.size() > kMaxFileBytes) bytes.resize(kMaxFileBytes);
    result.bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    result.bytes = bytes.substr(result.bom ? 3 : 0);
    return result;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The new content goes to a temporary file in the same folder, reaches the disk, then takes
// the target's name in one step.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// The names ReplaceFile's temporary files get: the target's name, a dot and six letters or
// digits.
bool IsStoreTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

class CFileLock {
public:
    explicit CFileLock(const std::string& path)
        : m_fd(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd >= 0)
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CFileLock() {
        if (m_fd >= 0) close(m_fd);  // closing releases the lock
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A file without any write permission is read-only, also for a process that could
// override the permission (root): the platform's INI writer leaves such a file alone.
bool IsWritable(const std::string& path, mode_t mode) {
    return (mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

// The file a write replaces: the name itself, or the final target when the name is a symbolic
// link (replacing the link by a regular file would cut the user's redirection). False for a
// link that leads nowhere: the write is refused and the link kept.
bool WriteTarget(const std::string& path, std::string* target) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        *target = path;
        return true;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return false;
    *target = resolved;
    std::free(resolved);
    return true;
}

}  // namespace

std::wstring StoreReadString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& defaultValue, const std::wstring& file) {
    const FileText file_text = ReadFileText(WideToUtf8(file));
    if (const auto stored = FindIniValue(file_text.Text(), section, key))
        return CopyIniValue(*stored, kStringCapacity);
    // The default loses its trailing blanks and is cut like a stored value.
    std::wstring value = defaultValue.substr(0, defaultValue.find(L'\0'));
    while (!value.empty() && value.back() == L' ') value.pop_back();
    if (value.size() > kStringCapacity - 1) value.resize(kStringCapacity - 1);
    return value;
}

int StoreReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                 const std::wstring& file) {
    const FileText file_text = ReadFileText(WideToUtf8(file));
    const auto stored = FindIniValue(file_text.Text(), section, key);
    if (!stored) return defaultValue;
    const std::wstring value = CopyIniValue(*stored, kIntCapacity);
    return value.empty() ? defaultValue : ParseIniInt(value);
}

namespace {

// One value replaced in the file under the store's lock, which the caller holds.
bool WriteLocked(const std::string& path, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value) {
    const FileText current = ReadFileText(path);
    if (!current.complete) return false;
    if (current.exists && !IsWritable(path, current.mode)) return false;
    const std::wstring text = SetIniValue(current.LosslessText(), WithoutSurrogates(section),
                                          WithoutSurrogates(key), WithoutSurrogates(value));
    return ReplaceFile(path, (current.bom ? "\xEF\xBB\xBF" : "") + EncodeUtf8KeepingBytes(text),
                       current.mode);
}

}  // namespace

bool StoreWriteString(const std::wstring& section, const std::wstring& key,
                      const std::wstring& value, const std::wstring& file) {
    std::string path;
    if (!WriteTarget(WideToUtf8(file), &path)) return false;
    CFileLock lock(path);
    if (!lock.Held()) return false;
    return WriteLocked(path, section, key, value);
}

int StoreIncrementInt(const std::wstring& section, const std::wstring& key,
                      const std::wstring& file) {
    std::string path;
    const bool target = WriteTarget(WideToUtf8(file), &path);
    if (!target) path = WideToUtf8(file);
    // The read and the write happen under one hold of the lock: two processes counting at
    // once each get a number of their own.
    CFileLock lock(path);
    const int next = NextCount(StoreReadInt(section, key, 0, file));
    if (target && lock.Held()) WriteLocked(path, section, key, std::to_wstring(next));
    return next;
}

void StoreRemoveStaleTemporaries(const std::wstring& file) {
    std::string path;
    if (!WriteTarget(WideToUtf8(file), &path)) return;
    // Every write holds the lock from making its temporary file until it has the target's
    // name; whoever holds the lock sees only files that a killed writer left. When another
    // launcher holds it now, its file is left alone: the next start removes what is stale.
    const int lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) return;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        return;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (!IsStoreTemporaryName(name, prefix)) continue;
            struct stat info;
            if (fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                unlinkat(dirfd(dir), name.c_str(), 0);
        }
        closedir(dir);
    }
    close(lockFd);
}
