// Windows entry point. The application object is constructed before wWinMain runs and
// destroyed last, after COM is gone, at process exit.
#include "app/launcher_main.h"
#include "telemetry/crash_handler.h"

static CGlobalModule g_globalModule;
static CAppModule g_appModule;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    InstallCrashHandler();
    return LauncherMain(g_globalModule, g_appModule, instance);
}
