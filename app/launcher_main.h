// The launcher's start-up and shutdown around its run function, shared by the Windows entry
// point (wWinMain) and the Linux one (main).
#pragma once

#include "app/app_module.h"
#include "app/global_module.h"

// Initialises COM and OLE and the module, loads the title and class strings, registers the
// window class, runs the mode the command line asks for and tears down in reverse order.
// Returns the process exit code (the wParam of the WM_QUIT that ended the loop).
int LauncherMain(CGlobalModule& global, CAppModule& module, HINSTANCE instance);

// Registers the one window class every launcher window uses.
ATOM RegisterLauncherClass(HINSTANCE instance, const wchar_t* className);
