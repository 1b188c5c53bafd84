// The launcher's windows as a window manager on the test display shows them, read with xprop
// and xdotool: which are visible, their state, their place and which has the keyboard.
#pragma once

#include <string>
#include <vector>

// Whether a window manager that follows the desktop conventions runs on the display.
bool WindowManagerRunning();
// The X ids of the launcher's visible windows (all carry its title).
std::vector<std::string> LauncherWindows();
// The manager's state of the window (_NET_WM_STATE and WM_STATE, as xprop shows them).
std::string WmState(const std::string& xid);
// Whether the window is mapped in its normal state.
bool Shown(const std::string& xid);
// Whether the manager has made the window the active one (keys go to it).
bool Active(const std::string& xid);

// A window's top-left corner on the screen.
struct Corner {
    long x, y;
};
Corner Origin(const std::string& xid);
