// Linux entry point. As on Windows, the application object is a static object: it is built
// before main runs (settings read, start counted) and destroyed last, at process exit. Before
// it, the program completes its environment with its renderer's variables (see
// browser/software_web_rendering.h).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "app/launcher_main.h"
#include "app/run_modes.h"
#include "browser/software_web_rendering.h"
#include "telemetry/crash_handler.h"

// Before the program's own static objects are built (they may read the environment): the web
// renderer's variables.
__attribute__((constructor(101))) static void CompleteRenderingEnvironment(int, char**,
                                                                           char** envp) {
    ZemCompleteSoftwareWebRenderingEnvironment(envp);
}

static CGlobalModule g_globalModule;
static CAppModule g_appModule;

int main() {
    InstallCrashHandler();
    // Before the toolkit exists: the web renderer's drivers.
    ZemChooseSoftwareWebRendering();
#ifdef M_MMAP_THRESHOLD
    // Window-sized pictures (a decoded skin, a drawing buffer) go back to the system when
    // freed. Left to itself, the allocator raises this bound after the first such free, and
    // every later picture of that size stays in the heap once freed: megabytes for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The launcher's windows are GTK windows. Without a display they live in memory only,
    // which is all the report runs of the installers need; a player's start would run on
    // unseen, so it ends with the reason instead.
    if (!ZemSelectBackend(ZEM_BACKEND_GTK) && ChooseRunMode(GetCommandLineW()) == RunMode::Normal) {
        std::fprintf(stderr, "zemrath: no display to show the launcher on (is DISPLAY set?)\n");
        return 1;
    }
    return LauncherMain(g_globalModule, g_appModule, GetModuleHandleW(nullptr));
}
