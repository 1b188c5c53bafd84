#include "browser/software_web_rendering.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/own_environment.h"

namespace {

constexpr const char kBufferSharingOff[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
// The GL dispatch library reads its list of drivers from this once, at its first call, and
// keeps it for the life of the process.
constexpr const char kGlDriverList[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr int kEglExtensions = 0x3055;

// As WebKit reads it: set to anything but "0" turns the renderer off.
bool BufferSharingOff() {
    const char* value = std::getenv(kBufferSharingOff);
    return value != nullptr && std::strcmp(value, "0") != 0;
}

// Whether the toolkit will show the windows through X: its first choice of backend, else X
// whenever there is an X display (the display backend prefers it, Xwayland included). On
// Wayland the engine's way of showing pages without the buffer-sharing renderer is not one
// this launcher has been tried with, so GL stays there.
bool ShowsThroughX() {
    const char* backends = std::getenv("GDK_BACKEND");
    if (backends != nullptr && *backends != '\0' && *backends != '*') return std::strncmp(backends, "x11", 3) == 0;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || wayland == nullptr || *wayland == '\0';
}

// Has the GL dispatch library settle on no driver at all for this process, then puts the
// variable back as it was, so that the page's process, started later, loads the player's.
// Without a GL display here WebKit names no GPU device to the page's process, which then
// draws as it does on a machine without one.
void LoadNoGlDriverHere() {
    void* egl = dlopen("libEGL.so.1", RTLD_NOW);
    if (egl == nullptr) return;  // no GL at all: nothing would be loaded anyway
    using QueryString = const char* (*)(void*, int);
    auto query = reinterpret_cast<QueryString>(dlsym(egl, "eglQueryString"));
    if (query == nullptr) return;
    const char* had = std::getenv(kGlDriverList);
    const bool wasSet = had != nullptr;
    const std::string was = wasSet ? had : "";
    // Not a driver description: the list comes out empty.
    setenv(kGlDriverList, "/dev/null", 1);
    query(nullptr, kEglExtensions);
    if (wasSet) {
        setenv(kGlDriverList, was.c_str(), 1);
    } else {
        unsetenv(kGlDriverList);
    }
    // The library stays loaded: WebKit and the toolkit get the same one, with its empty list.
}

}  // namespace

void ZemChooseSoftwareWebRendering() {
    // The pages are drawn without the GPU, so the GPU buffer-sharing renderer buys nothing;
    // with it, the page's process cannot start until this process has set up GL for the
    // display (a long wait), without it the two start side by side.
    ZemSetOwnEnvironment(kBufferSharingOff, "1");
    // A player who turned it back on needs GL here to show the page's GPU buffers.
    if (BufferSharingOff() && ShowsThroughX()) LoadNoGlDriverHere();
}
