#include "browser/software_web_rendering.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/own_environment.h"

namespace {

constexpr const char kBufferSharingOff[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
// The GL dispatch library reads its list of drivers from this once, at its first call, and
// keeps it for the life of the process.
constexpr const char kGlDriverList[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
// Set with the completed environment: the player's driver list ("-" when there was none, else "="
// and the value), to be put back once the dispatch library has settled.
constexpr const char kPlayersDriverList[] = "ZEM_PLAYERS_EGL_VENDOR_LIBRARY_FILENAMES";
constexpr int kEglExtensions = 0x3055;

const std::string* Find(const std::vector<std::string>& environment, const std::string& name) {
    for (const std::string& e : environment)
        if (e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=')
            return &e;
    return nullptr;
}

std::string ValueOf(const std::vector<std::string>& environment, const char* name) {
    const std::string* e = Find(environment, name);
    return e != nullptr ? e->substr(std::strlen(name) + 1) : std::string();
}

// As WebKit reads it: set to anything but "0" turns the renderer off.
bool BufferSharingOff(const std::vector<std::string>& environment) {
    return Find(environment, kBufferSharingOff) != nullptr &&
           ValueOf(environment, kBufferSharingOff) != "0";
}

// Whether the toolkit will show the windows through X: its first choice of backend, else X
// whenever there is an X display (the display backend prefers it, Xwayland included). On
// Wayland the engine's way of showing pages without the buffer-sharing renderer is not one
// this launcher has been tried with, so GL stays there.
bool ShowsThroughX(const std::vector<std::string>& environment) {
    const std::string backends = ValueOf(environment, "GDK_BACKEND");
    if (!backends.empty() && backends[0] != '*') return backends.compare(0, 3, "x11") == 0;
    return !ValueOf(environment, "DISPLAY").empty() ||
           ValueOf(environment, "WAYLAND_DISPLAY").empty();
}

std::vector<std::string> CurrentEnvironment(char** envp) {
    std::vector<std::string> out;
    for (char** e = envp; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
    return out;
}

}  // namespace

std::vector<std::string> ZemSoftwareWebRenderingEnvironment(
    const std::vector<std::string>& environment) {
    // Once only: a completed environment carries its own mark.
    if (Find(environment, kOwnEnvironmentList) != nullptr) return {};
    std::vector<std::string> out;
    std::string added;
    std::vector<std::string> extra;
    if (Find(environment, kBufferSharingOff) == nullptr) {
        extra.push_back(std::string(kBufferSharingOff) + "=1");
        added = kBufferSharingOff;
    }
    std::vector<std::string> completed = environment;
    completed.insert(completed.end(), extra.begin(), extra.end());
    // A player who turned it back on needs GL here to show the page's GPU buffers.
    const bool noGlHere = BufferSharingOff(completed) && ShowsThroughX(completed);
    if (extra.empty() && !noGlHere) return {};
    for (const std::string& e : environment)
        if (!noGlHere ||
            e.compare(0, std::strlen(kGlDriverList) + 1, std::string(kGlDriverList) + "=") != 0)
            out.push_back(e);
    out.insert(out.end(), extra.begin(), extra.end());
    if (noGlHere) {
        // Not a driver description: the list comes out empty.
        const std::string* players = Find(environment, kGlDriverList);
        out.push_back(std::string(kPlayersDriverList) + "=" +
                      (players != nullptr ? "=" + ValueOf(environment, kGlDriverList) : "-"));
        out.push_back(std::string(kGlDriverList) + "=/dev/null");
    }
    out.push_back(std::string(kOwnEnvironmentList) + "=" + added);
    return out;
}

void ZemCompleteSoftwareWebRenderingEnvironment(char** envp) {
    const std::vector<std::string> environment =
        ZemSoftwareWebRenderingEnvironment(CurrentEnvironment(envp));
    if (!environment.empty()) ZemPublishEnvironment(environment);
}

void ZemChooseSoftwareWebRendering() {
    const char* players = std::getenv(kPlayersDriverList);
    if (players == nullptr) return;
    // The list was /dev/null from the start: the library, loaded and asked once, keeps an
    // empty one. It stays loaded: WebKit and the toolkit get the same one.
    if (void* egl = dlopen("libEGL.so.1", RTLD_NOW)) {
        using QueryString = const char* (*)(void*, int);
        if (auto query = reinterpret_cast<QueryString>(dlsym(egl, "eglQueryString")))
            query(nullptr, kEglExtensions);
    }
    // The page's process, started later, loads the player's drivers.
    std::vector<std::string> environment;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind(std::string(kPlayersDriverList) + "=", 0) == 0 ||
            entry.rfind(std::string(kGlDriverList) + "=", 0) == 0)
            continue;
        environment.push_back(entry);
    }
    if (players[0] == '=') environment.push_back(std::string(kGlDriverList) + "=" + (players + 1));
    ZemPublishEnvironment(environment);
}
