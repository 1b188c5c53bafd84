// The launcher's rendering choice on Linux, each case in a child process of its own: the
// choice is made once per process, and so is the GL dispatch library's list of drivers. The
// child completes its environment as the launcher's first step does, then makes the choice
// (the launcher's end-to-end suite sees the real one).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/software_web_rendering.h"
#include "platform/posix/own_environment.h"

namespace {

constexpr const char kMesaVendor[] = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";

std::string Get(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

bool Mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str().find(part) != std::string::npos;
}

// In a child: the given environment, the choice, then a first GL call as the toolkit or the
// engine would make it. What the child saw, a fact per line.
std::string RunChoice(const std::vector<std::pair<const char*, const char*>>& env) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("GDK_BACKEND");
        unsetenv("DISPLAY");
        for (const auto& [name, value] : env) setenv(name, value, 1);
        std::vector<std::string> current;
        for (char** e = environ; *e != nullptr; ++e) current.emplace_back(*e);
        const std::vector<std::string> completed = ZemSoftwareWebRenderingEnvironment(current);
        std::string added = completed.empty() ? "no" : "yes";
        ZemCompleteSoftwareWebRenderingEnvironment(environ);
        // Once complete, the environment needs nothing more.
        if (!completed.empty() && !ZemSoftwareWebRenderingEnvironment(completed).empty())
            added += ", and again";
        ZemChooseSoftwareWebRendering();
        void* egl = dlopen("libEGL.so.1", RTLD_NOW);
        using GetDisplay = void* (*)(void*);
        auto getDisplay =
            egl != nullptr ? reinterpret_cast<GetDisplay>(dlsym(egl, "eglGetDisplay")) : nullptr;
        if (getDisplay != nullptr) getDisplay(nullptr);
        std::string children;
        for (const std::string& e : ZemChildEnvironment()) {
            if (e.rfind("WEBKIT_DISABLE_DMABUF_RENDERER=", 0) == 0 ||
                e.rfind("__EGL_VENDOR_LIBRARY_FILENAMES=", 0) == 0) {
                children += " " + e;
            }
        }
        const std::string out = "added: " + added +
                                "\nbuffer sharing off: " + Get("WEBKIT_DISABLE_DMABUF_RENDERER") +
                                "\ndriver list: " + Get("__EGL_VENDOR_LIBRARY_FILENAMES") +
                                "\ndriver loaded: " + (Mapped("libEGL_mesa") ? "yes" : "no") +
                                "\nchildren get:" + children + "\n";
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST(SoftwareWebRendering,
     NoGlDriverLoadsInTheLauncherOnXWhileThePlayersEnvironmentReachesItsChildren) {
    if (!std::filesystem::exists(kMesaVendor))
        GTEST_SKIP() << "needs the software GL driver's vendor file";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> env;
        std::string expected;
    } cases[] = {
        {"nothing set",
         {},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: no\nchildren "
         "get:\n"},
        {"the player names the drivers",
         {{"__EGL_VENDOR_LIBRARY_FILENAMES", kMesaVendor}},
         std::string("added: yes\nbuffer sharing off: 1\ndriver list: ") + kMesaVendor +
             "\ndriver loaded: no\nchildren get: __EGL_VENDOR_LIBRARY_FILENAMES=" + kMesaVendor +
             "\n"},
        {"the player turned buffer sharing off",
         {{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"}},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: no\nchildren "
         "get: WEBKIT_DISABLE_DMABUF_RENDERER=1\n"},
        // Showing the page's GPU buffers needs GL in this process.
        {"the player turned buffer sharing on",
         {{"WEBKIT_DISABLE_DMABUF_RENDERER", "0"}},
         "added: no\nbuffer sharing off: 0\ndriver list: (unset)\ndriver loaded: yes\nchildren "
         "get: WEBKIT_DISABLE_DMABUF_RENDERER=0\n"},
        // Without an X display the toolkit shows the windows through Wayland, where the
        // engine may want GL.
        {"a Wayland session without X",
         {{"WAYLAND_DISPLAY", "wayland-0"}},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: yes\nchildren "
         "get:\n"},
        // With Xwayland the launcher's windows go through X.
        {"a Wayland session with Xwayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: no\nchildren "
         "get:\n"},
        {"a Wayland session, X asked for",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"GDK_BACKEND", "x11"}},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: no\nchildren "
         "get:\n"},
        {"Wayland asked for",
         {{"GDK_BACKEND", "wayland,x11"}, {"DISPLAY", ":0"}},
         "added: yes\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: yes\nchildren "
         "get:\n"},
        {"a Wayland session, the player turned buffer sharing off",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"}},
         "added: no\nbuffer sharing off: 1\ndriver list: (unset)\ndriver loaded: yes\nchildren "
         "get: WEBKIT_DISABLE_DMABUF_RENDERER=1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, RunChoice(c.env)) << c.what;
}

}  // namespace
