// The entry read back the way desktop sessions read it: GLib's key-file reader undoes the
// string escapes, then the Exec quoting is undone by shell rules once %% has become %.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/utf8_codec.h"
#include "tests/unit/tray/autorun_fixture.h"
#include "tests/unit/tray/xdg_entry_reader.h"

struct CAutoRunIsolation::CState {
    std::filesystem::path dir;
    std::optional<std::string> previous;
};

CAutoRunIsolation::CAutoRunIsolation() : m_state(new CState) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_state->previous = old;
    char pattern[] = "/tmp/zem-autorun-XXXXXX";
    m_state->dir = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", m_state->dir.c_str(), 1);
}

CAutoRunIsolation::~CAutoRunIsolation() {
    if (m_state->previous)
        setenv("XDG_CONFIG_HOME", m_state->previous->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(m_state->dir, ignored);
    delete m_state;
}

std::wstring AutoRunTestPath(const std::wstring& name) {
    return L"/opt/Zem rath/" + name + L"/zemrath";
}

std::wstring AutoRunStoredCommand() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config == nullptr) return L"";
    std::vector<std::string> argv;
    if (!ReadXdgExec(std::string(config) + "/autostart/zemrath.desktop", argv) || argv.empty())
        return L"";
    std::string command = "\"" + argv[0] + "\"";
    for (size_t i = 1; i < argv.size(); ++i) command += " " + argv[i];
    return Utf8ToWide(command);
}
