/*
 * Turns the Exec line of a desktop entry back into arguments, in two independent ways that tests
 * can compare. Both first take the value through GLib's key-file reader and reduce its percent
 * codes. One then splits it with GLib's shell parser, the other lets /bin/sh split it and print
 * the result. The output list is cleared first, so a failure leaves no old arguments.
 */
#include "tests/unit/tray/xdg_entry_reader.h"

#include <glib.h>

#include <cstdio>

namespace {

bool ExecCommand(const std::string& file, std::string& command) {
    GKeyFile* keys = g_key_file_new();
    bool ok = g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr);
    gchar* exec = ok ? g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr) : nullptr;
    g_key_file_free(keys);
    if (exec == nullptr) return false;
    // Field codes: only %% may appear in the launcher's entry.
    command.clear();
    // Runs after the key-file escapes are undone: "100%%/%%f" becomes "100%/%f". A single percent
    // sign fails, also at the very end, where p[1] is the terminator.
    for (const gchar* p = exec; *p != '\0'; ++p) {
        if (*p == '%') {
            if (p[1] != '%') {
                g_free(exec);
                return false;
            }
            ++p;
        }
        command += *p;
    }
    g_free(exec);
    return true;
}

}  // namespace

bool ReadXdgExec(const std::string& file, std::vector<std::string>& argv) {
    argv.clear();
    std::string command;
    if (!ExecCommand(file, command)) return false;
    gint count = 0;
    gchar** parsed = nullptr;
    if (!g_shell_parse_argv(command.c_str(), &count, &parsed, nullptr)) return false;
    for (gint i = 0; i < count; ++i) argv.push_back(parsed[i]);
    g_strfreev(parsed);
    return true;
}

bool ShellSplitXdgExec(const std::string& file, std::vector<std::string>& argv) {
    argv.clear();
    std::string command;
    if (!ExecCommand(file, command)) return false;
    // Each argument ends in a zero byte, so spaces and newlines inside it survive the pipe.
    const std::string script = "set -- " + command + "\nprintf '%s\\0' \"$@\"";
    gchar* quoted = g_shell_quote(script.c_str());
    std::string line = std::string("/bin/sh -c ") + quoted;
    g_free(quoted);
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return false;
    std::string out;
    char chunk[256];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
    if (pclose(pipe) != 0) return false;
    for (size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
        argv.push_back(out.substr(start, end - start));
    return true;
}
