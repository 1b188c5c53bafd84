// One top-level window for windows that stand on one another. Where the display places every
// window itself and ignores the program's moves and shapes (a Wayland compositor's own
// windows, or weston's X window manager for its Xwayland windows), two windows the program
// keeps one on the other (the login window on its backdrop) would open apart and could not
// be kept together. There a visible window lying under another of ours with the same top-left
// corner is drawn inside that one (the host) instead of as a window of its own: the display
// sees one window, which it places, moves and minimises as one unit, and the program's input
// routing finds the window under each point as before.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdlib>
#include <cstring>

#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/window_manager.h"

namespace {

CWindowManager& Wm() { return CWindowManager::Get(); }

bool Candidate(const CWindow& w) {
    return !w.destroyed && !w.IsChild() && Of(const_cast<CWindow&>(w)) != nullptr &&
           (w.style & WS_VISIBLE);
}

}  // namespace

namespace {

bool X11(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    return GDK_IS_X11_SCREEN(gtk_widget_get_screen(window));
#else
    (void)window;
    return false;
#endif
}

bool WestonOnX(GtkWidget* window) { return X11(window) && ZemGtkManagerFacts(window).weston; }

}  // namespace

bool ZemGtkOneTopLevel(GtkWidget* window) {
    // Weston's manager places Xwayland windows itself, keeps them where it put them and
    // composites them whole (their X shapes are not applied); off X the compositor places
    // every window and the program cannot.
    return !X11(window) || WestonOnX(window);
}

bool ZemGtkManagerIconifies(GtkWidget* window) {
    // Weston's X manager has no minimised state for X windows (nor a panel to bring one
    // back from).
    if (X11(window)) return !WestonOnX(window);
    // A Wayland compositor hides a minimised window whether or not anything can bring it
    // back, and tells no client which: the desktops that have a window list or dock say
    // who they are; weston's shell has none.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && *desktop != '\0' && strcasestr(desktop, "weston") == nullptr;
}

CWindow* ZemGtkUnitHostOf(CWindow& w) {
    CGtkWindow* g = Of(w);
    if (g == nullptr || !Candidate(w) || !ZemGtkOneTopLevel(g->window)) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    // The nearest window above it, front to back order: the first candidate before w.
    CWindow* host = nullptr;
    for (HWND h : Wm().zOrder) {
        if (h == w.handle) break;
        CWindow* above = Wm().Find(h);
        if (above == nullptr || !Candidate(*above)) continue;
        if (above->rect.left == w.rect.left && above->rect.top == w.rect.top) host = above;
    }
    // A window that is itself drawn inside another hosts nothing: its guests go to that one.
    while (host != nullptr) {
        CWindow* next = ZemGtkUnitHostOf(*host);
        if (next == nullptr) break;
        host = next;
    }
    return host;
}

std::vector<CWindow*> ZemGtkUnitGuestsOf(CWindow& host) {
    std::vector<CWindow*> guests;
    if (Of(host) == nullptr || !ZemGtkOneTopLevel(Of(host)->window)) return guests;
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    for (auto it = Wm().zOrder.rbegin(); it != Wm().zOrder.rend(); ++it) {
        CWindow* w = Wm().Find(*it);
        if (w != nullptr && w != &host && ZemGtkUnitHostOf(*w) == &host) guests.push_back(w);
    }
    return guests;
}

CWindow* ZemGtkUnitBottom(CWindow& w) {
    std::vector<CWindow*> guests = ZemGtkUnitGuestsOf(w);
    return guests.empty() ? &w : guests.front();
}

bool ZemGtkOnSomeMonitor(const CWindow& w) {
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0, n = display != nullptr ? gdk_display_get_n_monitors(display) : 0; i < n; ++i) {
        GdkRectangle r;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &r);
        if (w.rect.left < r.x + r.width && w.rect.right > r.x && w.rect.top < r.y + r.height &&
            w.rect.bottom > r.y)
            return true;
    }
    return false;
}

POINT ZemGtkEventPoint(const CGtkWindow& g, double x, double y, double xRoot, double yRoot) {
    CWindow* w = ZemGtkOneTopLevel(g.window) ? Wm().Find(g.hwnd) : nullptr;
    if (w == nullptr) return POINT{static_cast<LONG>(xRoot), static_cast<LONG>(yRoot)};
    return POINT{w->rect.left + static_cast<LONG>(x), w->rect.top + static_cast<LONG>(y)};
}
