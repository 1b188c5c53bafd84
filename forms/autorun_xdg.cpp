// The XDG autostart entry "zemrath.desktop" in $XDG_CONFIG_HOME/autostart (default
// ~/.config/autostart). The executable's path goes into Exec= quoted by the Desktop Entry
// rules, so that blanks, quotes, '%', '$' and backslashes in it reach the program unchanged.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "forms/autorun.h"
#include "platform/text/utf8_codec.h"

namespace {

std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
std::string AutostartDir() {
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty()) {
        std::string home = AbsoluteFromEnvironment("HOME");
        if (home.empty())
            if (const passwd* entry = getpwuid(getuid()))
                home = entry->pw_dir != nullptr ? entry->pw_dir : "";
        if (home.empty()) return "";
        config = home + "/.config";
    }
    return config + "/autostart";
}

std::string EntryPath() {
    std::string dir = AutostartDir();
    return dir.empty() ? "" : dir + "/zemrath.desktop";
}

// One argument of Exec=: in double quotes, '"', '`', '$' and '\' escaped with a backslash and
// '%' doubled (it starts field codes even inside quotes).
std::string QuoteExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

// The value as a desktop-file string: the string escapes are undone before the Exec quoting
// is read, so backslashes are doubled once more and line breaks written as escapes.
std::string EscapeString(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool MakeDirectories(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Hidden=true in the entry's group means the entry is deleted for the session.
bool IsHidden(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.compare(0, 6, "Hidden") != 0) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || line.find_first_not_of(" \t", 6) != eq) continue;
        std::size_t start = line.find_first_not_of(" \t", eq + 1);
        std::size_t end = line.find_last_not_of(" \t");
        if (start != std::string::npos && line.substr(start, end - start + 1) == "true")
            return true;
    }
    return false;
}

}  // namespace

bool IsAutoRunEnabled() {
    std::string path = EntryPath();
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return !IsHidden(path);
}

bool EnableAutoRun(const std::wstring& executablePath) {
    std::string dir = AutostartDir();
    if (dir.empty() || executablePath.empty() || !MakeDirectories(dir)) return false;
    std::string exec = QuoteExecArgument(WideToUtf8(executablePath)) + " /autorun";
    std::string text =
        "[Desktop Entry]\nType=Application\nName=Zemrath\nExec=" + EscapeString(exec) +
        "\nTerminal=false\n";
    // Written beside the entry and renamed over it: a reader sees the old entry or the new one.
    std::string temp = dir + "/.zemrath.desktop.XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), EntryPath().c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool DisableAutoRun() {
    std::string path = EntryPath();
    return !path.empty() && unlink(path.c_str()) == 0;
}
