// Linux side of the shell and text helpers: the kernel's random source, xdg-open, UTF-8.
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/own_environment.h"
#include "platform/text/utf8_codec.h"
#include "settings/helpers.h"

std::wstring NewGuidString() {
    static std::mutex mutex;
    static std::wstring previous;
    std::lock_guard<std::mutex> lock(mutex);
    unsigned char bytes[16];
    ssize_t got;
    do {
        got = getrandom(bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof bytes)) {
        // A random (version 4, RFC 4122 variant) identifier. The version sits in the high
        // nibble of the third field, which is stored little-endian.
        bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);
        bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
        previous = FormatGuid(bytes);
    }
    return previous;
}

void OpenUrl(const std::wstring& url) {
    if (!IsWebAddress(url)) return;
    // Everything the child needs is prepared before fork: after it, only exec and _exit.
    std::string address = WideToUtf8(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    std::vector<std::string> environment = ZemChildEnvironment();
    std::vector<char*> envp = ZemEnvironmentPointers(environment);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        // The grandchild runs the opener; the child exits at once so that the opener is
        // adopted by init and nobody has to wait for the browser.
        if (fork() == 0) {
            execvpe(program, argv, envp.data());
            _exit(127);
        }
        _exit(0);
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

bool ToNarrow(const wchar_t* text, std::string& out) {
    if (!text) return false;
    out = WideToUtf8(text);
    return true;
}

bool ToWide(const char* text, std::wstring& out) {
    if (!text) return false;
    out = Utf8ToWide(text);
    return true;
}
