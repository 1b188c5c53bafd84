// MonitorFromPoint, MonitorFromWindow and GetMonitorInfoW over the backend's monitors. A monitor
// handle is its place in the backend's list plus one, so that no monitor is the null handle.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/win32_window.h"
#include "platform/posix/window_manager.h"

std::vector<CMonitor> CDisplayBackend::Monitors() const {
    // A list set on the backend wins. Without one, the whole screen counts as a single primary
    // monitor, so this never returns an empty list.
    if (!monitors.empty()) return monitors;
    return {CMonitor{screen, workArea, true}};
}

namespace {

HMONITOR HandleOf(size_t index) {
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1));
}

long long Overlap(const RECT& a, const RECT& b) {
    long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive before multiplying, since two negative gaps would give a
    // positive area. Rectangles that only touch give 0. An overlap 120 wide and 600 high gives
    // 72000.
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance from the point to the nearest pixel of the rectangle.
long long DistanceSquared(const RECT& r, POINT p) {
    // The right and bottom edges lie outside the rectangle, hence the + 1: with right = 1920 the
    // last pixel is 1919, and a point at x = 1920 is 1 away.
    long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

// Picks a monitor when none contains the point or overlaps the window. Flags other than the null
// and nearest ones choose the primary. The comparisons are strict, so the first monitor wins a tie
// and also serves when none is marked primary.
HMONITOR Fallback(const std::vector<CMonitor>& list, DWORD flags, POINT near) {
    if (list.empty() || flags == MONITOR_DEFAULTTONULL) return nullptr;
    size_t best = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        bool better = flags == MONITOR_DEFAULTTONEAREST ? DistanceSquared(list[i].rect, near) <
                                                              DistanceSquared(list[best].rect, near)
                                                        : list[i].primary && !list[best].primary;
        if (better) best = i;
    }
    return HandleOf(best);
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    const std::vector<CMonitor> list = Backend().Monitors();
    for (size_t i = 0; i < list.size(); ++i) {
        const RECT& r = list[i].rect;
        // With exclusive right and bottom edges, a point on the border of two adjoining monitors
        // belongs to just one: x = 1920 falls on the monitor that starts there.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return HandleOf(i);
    }
    return Fallback(list, flags, point);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT r{};
    {
        // The window is used only under this lock. Its rectangle is copied to r, so the search
        // below does not touch it.
        std::lock_guard<std::recursive_mutex> guard(CWindowManager::Get().lock);
        CWindow* w = CWindowManager::Get().Find(hwnd);
        // For an unknown window, even the nearest flag leads to the monitor holding the point 0,
        // 0, or to the primary if none does.
        if (w == nullptr)
            return flags == MONITOR_DEFAULTTONULL
                       ? nullptr
                       : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        // A minimised window belongs to the monitor it comes back on.
        if (w->style & WS_MINIMIZE) {
            r = w->restoreRect;
        } else {
            GetWindowRect(hwnd, &r);
        }
    }
    const std::vector<CMonitor> list = Backend().Monitors();
    // An index equal to the list size stands for "no overlap found". A window of zero size
    // overlaps nothing and so also reaches the fallback, which uses its centre.
    size_t best = list.size();
    long long most = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        long long o = Overlap(list[i].rect, r);
        if (o > most) {
            most = o;
            best = i;
        }
    }
    if (best < list.size()) return HandleOf(best);
    return Fallback(list, flags,
                    POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2});
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
    // The caller must fill in cbSize beforehand. A larger structure is accepted, but only the
    // basic fields are written.
    if (info == nullptr || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    const std::vector<CMonitor> list = Backend().Monitors();
    const uintptr_t index = reinterpret_cast<uintptr_t>(monitor);
    // Handles are positions, so they are checked against the present list: with two monitors, 1
    // and 2 are valid. A handle kept across a change of the list may fail or mean another monitor.
    if (index == 0 || index > list.size()) return FALSE;
    const CMonitor& m = list[index - 1];
    info->rcMonitor = m.rect;
    info->rcWork = m.work;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

UINT GetDpiForWindow(HWND hwnd) {
    // A result of 0 means the handle is no window. Valid windows all get the backend's one value.
    if (!IsWindow(hwnd)) return 0;
    return Backend().dpi;
}
