#include "ui/window_placement.h"

#include <algorithm>

namespace {

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

RECT WorkAreaAtPointer() {
    POINT pointer = {};
    if (!GetCursorPos(&pointer))
        return WorkAreaOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    return WorkAreaOf(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY));
}

RECT WorkAreaAtPoint(POINT point) {
    return WorkAreaOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

RECT WorkAreaOfWindow(HWND hwnd) {
    return WorkAreaOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

POINT CentredPlacement(const RECT& work, int width, int height, const RECT& keep) {
    LONG x = work.left + (work.right - work.left - width) / 2;
    LONG y = work.top + (work.bottom - work.top - height) / 2;
    // Too wide: slide until the kept part is inside, its right edge winning when even that
    // part is wider than the work area.
    x = std::max<LONG>(x, work.left - keep.left);
    x = std::min<LONG>(x, work.right - keep.right);
    // Too high: the top edge is the one that stays, then the kept part's bottom if it can.
    y = std::min<LONG>(y, work.bottom - keep.bottom);
    y = std::max<LONG>(y, work.top);
    return POINT{x, y};
}

POINT CentredPlacement(const RECT& work, int width, int height) {
    return CentredPlacement(work, width, height, RECT{width - 1, 0, width, 1});
}
