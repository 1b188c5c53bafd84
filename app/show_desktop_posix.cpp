#include "app/run_modes.h"

// Linux desktops offer no common service to minimise every window; as on a Windows machine
// whose shell object cannot be created, the desktop is left as it is.
void ShowDesktopToggle() {}
