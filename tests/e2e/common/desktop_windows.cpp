/*
 * Each question about a window runs xprop or xdotool anew and reads the text it prints, so nothing
 * is cached and a failed command counts as no window, not shown or not active.
 */
#include "desktop_windows.h"

#include <cstdio>

#include "e2e_process.h"

bool WindowManagerRunning() {
    return Has(Output("xprop -root _NET_SUPPORTING_WM_CHECK"), "window id");
}

std::vector<std::string> LauncherWindows() {
    return Lines(Output("xdotool search --onlyvisible --name '^Zemrath$'"));
}

std::string WmState(const std::string& xid) {
    return Output("xprop -id " + xid + " _NET_WM_STATE WM_STATE");
}

bool Shown(const std::string& xid) { return Has(WmState(xid), "window state: Normal"); }

bool Active(const std::string& xid) {
    const std::vector<std::string> lines = Lines(Output("xdotool getactivewindow"));
    return !lines.empty() && lines[0] == xid;
}

Corner Origin(const std::string& xid) {
    Corner p{0, 0};
    for (const std::string& line : Lines(Output("xdotool getwindowgeometry --shell " + xid))) {
        // A pattern that does not match leaves its field alone, so a failed query gives 0, 0.
        std::sscanf(line.c_str(), "X=%ld", &p.x);
        std::sscanf(line.c_str(), "Y=%ld", &p.y);
    }
    return p;
}
