// The keyboard between GTK and the program. Windows gives the foreground window the keyboard;
// here the window manager decides, so a window the program brings to the foreground is
// presented with a current server time (a stale or zero time is taken for focus stealing and
// refused). Inside a window, SetFocus to the child hosting a widget (a page) gives that widget
// the toolkit's focus, and SetFocus to the window itself takes it away from the widgets, so
// the keys reach the program's own controls; a click into a page moves the program's focus
// along.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/window_manager.h"

namespace {

CWindowManager& Wm() { return CWindowManager::Get(); }

guint32 CurrentServerTime(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* gw = gtk_widget_get_window(window);
    if (gw != nullptr && GDK_IS_X11_WINDOW(gw)) return gdk_x11_get_server_time(gw);
#else
    (void)window;
#endif
    const guint32 event = gtk_get_current_event_time();
    return event != GDK_CURRENT_TIME ? event : static_cast<guint32>(g_get_monotonic_time() / 1000);
}

// The toolkit moved its focus: into a page, the program's focus goes to the page's window.
void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    const HWND child = ZemGtkHostOfWidget(*g, widget);
    if (child != nullptr && Wm().focus != child && Wm().active == g->hwnd) SetFocus(child);
}

}  // namespace

GtkWidget* ZemGtkHostedWidget(const CGtkWindow& g, HWND child) {
    for (const auto& hosted : g.widgets)
        if (hosted.first == child) return hosted.second;
    return nullptr;
}

HWND ZemGtkHostOfWidget(const CGtkWindow& g, GtkWidget* widget) {
    if (widget == nullptr) return nullptr;
    for (const auto& hosted : g.widgets)
        if (widget == hosted.second || gtk_widget_is_ancestor(widget, hosted.second))
            return hosted.first;
    return nullptr;
}

void ZemGtkPresent(CGtkWindow& g, CWindow& w) {
    // A window out of sight or shown as an icon stays so: Windows does not restore a
    // minimised window that becomes the foreground one either.
    if (!(w.style & WS_VISIBLE) || (w.style & WS_MINIMIZE) || g.iconified) return;
    if (!gtk_widget_get_realized(g.window)) return;
    gtk_window_present_with_time(GTK_WINDOW(g.window), CurrentServerTime(g.window));
}

void ZemGtkApplyFocus(CGtkWindow& g, HWND focus) {
    GtkWindow* win = GTK_WINDOW(g.window);
    if (GtkWidget* widget = ZemGtkHostedWidget(g, focus)) {
        if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
        return;
    }
    // The window itself, or a child without a widget: the widgets give the keys back.
    if (ZemGtkHostOfWidget(g, gtk_window_get_focus(win)) != nullptr)
        gtk_window_set_focus(win, nullptr);
}

void ZemGtkConnectFocusEvents(CGtkWindow* g) {
    g_signal_connect(g->window, "set-focus", G_CALLBACK(OnSetFocus), g);
}
