#include "app/launcher_main.h"

#include "app/run_modes.h"
#include "res/resource.h"

ATOM RegisterLauncherClass(HINSTANCE instance, const wchar_t* className) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(WNDCLASSEXW);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = LauncherWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_ZEMRATH));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = className;
    return RegisterClassExW(&wc);
}

int LauncherMain(CGlobalModule& global, CAppModule& module, HINSTANCE instance) {
    // Failures of these steps are not fatal: the launcher goes on with what it has.
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    module.Init(instance);
    wchar_t title[100] = {};
    wchar_t windowClass[100] = {};
    LoadStringW(instance, IDS_APP_TITLE, title, 100);
    LoadStringW(instance, IDS_WINDOW_CLASS, windowClass, 100);
    global.SetWindowIdentity(instance, title, windowClass);
    RegisterLauncherClass(instance, global.WindowClass());

    int result = RunLauncher(global, module);

    // The QQ and game forms still open hold browsers, which must go while COM is up.
    global.ReleaseOpenForms();
    module.Term();
    OleUninitialize();
    CoUninitialize();
    return result;
}
