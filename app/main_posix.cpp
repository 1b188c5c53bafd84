// Linux entry point. As on Windows, the application object is a static object: it is built
// before main runs (settings read, start counted) and destroyed last, at process exit.
#include "app/launcher_main.h"

static CGlobalModule g_globalModule;
static CAppModule g_appModule;

int main() {
    // The launcher's windows are GTK windows; without a display they live in memory only.
    ZemSelectBackend(ZEM_BACKEND_GTK);
    return LauncherMain(g_globalModule, g_appModule, GetModuleHandleW(nullptr));
}
