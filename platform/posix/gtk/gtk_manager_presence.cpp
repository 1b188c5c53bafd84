// What the X screen's window manager is, as the toolkit knows it. Once it has found a manager
// the toolkit keeps what it learnt; without one it asks the X server again on every question, a
// round trip each, and placing a window asks several: a drag step on a bare server waited for
// four of them between the two windows' moves. The answer "no manager" is kept here until a
// manager announces itself, which it does by setting the root window's manager properties.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstring>

#include "platform/posix/gtk/gtk_window.h"

#ifdef GDK_WINDOWING_X11
namespace {

// The screen last found without a manager, or null when the next question goes to the toolkit.
GdkScreen* g_unmanaged = nullptr;
bool g_watched = false;
Atom g_checkAtom = None, g_supportedAtom = None;

GdkFilterReturn OnRootProperty(GdkXEvent* raw, GdkEvent*, gpointer) {
    const XEvent* x = static_cast<const XEvent*>(raw);
    if (x->type == PropertyNotify && g_unmanaged != nullptr &&
        (x->xproperty.atom == g_checkAtom || x->xproperty.atom == g_supportedAtom) &&
        x->xproperty.window == GDK_SCREEN_XSCREEN(g_unmanaged)->root)
        g_unmanaged = nullptr;
    return GDK_FILTER_CONTINUE;
}

// The root window's property changes reach this process before anything is kept, so a manager
// starting between the question and the keeping is not missed.
void Watch(GdkScreen* s) {
    if (g_watched) return;
    g_watched = true;
    Display* d = GDK_SCREEN_XDISPLAY(s);
    const Window root = GDK_SCREEN_XSCREEN(s)->root;
    GdkDisplay* display = gdk_screen_get_display(s);
    g_checkAtom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_SUPPORTING_WM_CHECK");
    g_supportedAtom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_SUPPORTED");
    XWindowAttributes a;
    // The toolkit's own selection on the root window stays as it was.
    const long mask = XGetWindowAttributes(d, root, &a) ? a.your_event_mask : NoEventMask;
    if (!(mask & PropertyChangeMask)) XSelectInput(d, root, mask | PropertyChangeMask);
    gdk_window_add_filter(nullptr, OnRootProperty, nullptr);
}

}  // namespace
#endif

CManagerFacts ZemGtkManagerFacts(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    GdkScreen* s = gtk_widget_get_screen(window);
    if (!GDK_IS_X11_SCREEN(s)) return CManagerFacts{true, false};
    if (s == g_unmanaged) return CManagerFacts{false, false};
    Watch(s);
    CManagerFacts facts;
    facts.activation =
        gdk_x11_screen_supports_net_wm_hint(s, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
    const char* name = gdk_x11_screen_get_window_manager_name(s);
    facts.weston = name != nullptr && std::strcmp(name, "Weston WM") == 0;
    if (!facts.activation && !facts.weston) g_unmanaged = s;
    return facts;
#else
    (void)window;
    return CManagerFacts{true, false};
#endif
}
