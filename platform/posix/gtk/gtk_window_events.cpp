// What the window manager and the pointer tell a top-level GTK window, as the messages Windows
// sends: iconify and restore from the panel become WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE,
// the window manager's focus becomes activation, a close request (Alt+F4, the panel's close)
// becomes WM_SYSCOMMAND SC_CLOSE, and the pointer leaving a window, or entering a web view
// hosted in one, ends mouse tracking with WM_MOUSELEAVE.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include "platform/posix/backend.h"
#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/input_router.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

constexpr int kMinimizedPos = -32000;

CWindowManager& Wm() { return CWindowManager::Get(); }

// A window brought back from its icon along with another (the follower of a restored window)
// is focused by some managers as if the user had asked for it; that focus is handed back to
// the window the program activated instead of being taken for an activation.
struct CUnaskedFocus {
    HWND hwnd = nullptr;
    gint64 until = 0;
} g_unasked;

POINT RootPoint(double x, double y) { return POINT{static_cast<LONG>(x), static_cast<LONG>(y)}; }

// Where Windows puts minimised windows; a window the program moves there along with a
// minimised one (the login window follows the backdrop) is out of sight as well.
bool AtMinimisedPlace(const CWindow& w) {
    return w.rect.left <= kMinimizedPos && w.rect.top <= kMinimizedPos;
}

gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* e, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    if (!(e->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
    if (e->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) return FALSE;  // hidden, not iconified
    // Without a manager nothing iconifies a window; GDK reports an unmap it did not ask for
    // (the program hiding a window between two placements) as one.
    if (!ZemGtkWindowManagerRuns(widget)) return FALSE;
    g->iconified = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    CWindow* own = Wm().Find(g->hwnd);
    if (own == nullptr || !(own->style & WS_VISIBLE)) return FALSE;
    // A window that holds others (where the display places the windows) is iconified and
    // restored for the backmost of them, the one with the taskbar button.
    CWindow* w = ZemGtkUnitBottom(*own);
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    if (g->iconified && !minimized && !AtMinimisedPlace(*w)) {
        // Minimised from outside (the panel, a window manager key): the program hears it as
        // the system command the taskbar sends.
        g->awaitingCommand = true;
        PostMessageW(w->handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (!g->iconified && minimized) {
        g->awaitingCommand = true;
        PostMessageW(w->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (!g->iconified && AtMinimisedPlace(*w) && g->transientFor == nullptr && w == own) {
        // A follower of a minimised window cannot come back alone: it stays out of sight
        // until the program moves it back. One transient for the window it follows comes
        // back with that window, which the program then restores as well.
        gtk_window_iconify(GTK_WINDOW(widget));
    }
    return FALSE;
}

// The manager stacks a window it maps on top; the program's order is put back.
gboolean OnMap(GtkWidget* widget, GdkEvent*, gpointer) {
    // The manager forgets a window's state when it is unmapped, and the toolkit sends its
    // skip hints again only when they change: each showing hands them over afresh.
    if (GdkWindow* window = gtk_widget_get_window(widget)) {
        gdk_window_set_skip_taskbar_hint(window,
                                         gtk_window_get_skip_taskbar_hint(GTK_WINDOW(widget)));
        gdk_window_set_skip_pager_hint(window, gtk_window_get_skip_pager_hint(GTK_WINDOW(widget)));
    }
    Backend().ZOrderChanged();
    return FALSE;
}

gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus*, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    if (!ZemGtkWindowManagerRuns(widget)) return FALSE;  // no manager: focus follows the pointer
    CWindow* w = Wm().Find(g->hwnd);
#ifdef GDK_WINDOWING_X11
    const bool x11 = GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget));
#else
    const bool x11 = false;
#endif
    if (w != nullptr && g->iconified && !x11) {
        // A Wayland display never reports a window's return from its icon: its focus coming
        // back is that return.
        g->iconified = false;
        CWindow* bottom = ZemGtkUnitBottom(*w);
        if ((bottom->style & WS_MINIMIZE) != 0) {
            g->awaitingCommand = true;
            PostMessageW(bottom->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        return FALSE;
    }
    if (w != nullptr && Wm().active == g->hwnd) {
        // The manager raised the window it focused; windows the program keeps above it (a
        // follower raised on activation) go back above.
        Backend().ZOrderChanged();
        return FALSE;
    }
    if (w == nullptr || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return FALSE;
    if (g_unasked.hwnd == g->hwnd && g_get_monotonic_time() < g_unasked.until) {
        g_unasked.hwnd = nullptr;
        CWindow* active = Wm().Find(Wm().active);
        CGtkWindow* other = active != nullptr ? Of(*active) : nullptr;
        if (other != nullptr) {
            gtk_window_present_with_time(GTK_WINDOW(other->window), gtk_get_current_event_time());
            return FALSE;
        }
    }
    ZemActivate(g->hwnd, WA_ACTIVE, true);
    return FALSE;
}

// Focus leaving a window may only be passing to another of ours; the program is deactivated
// once no window of the process has the focus.
gboolean CheckStillActive(gpointer) {
    GList* all = gtk_window_list_toplevels();
    bool ours = false;
    for (GList* l = all; l != nullptr; l = l->next)
        ours = ours || gtk_window_is_active(GTK_WINDOW(l->data));
    g_list_free(all);
    if (!ours && Wm().active != nullptr) ZemActivate(nullptr, WA_INACTIVE, false);
    return G_SOURCE_REMOVE;
}

gboolean OnFocusOut(GtkWidget* widget, GdkEventFocus*, gpointer) {
    if (ZemGtkWindowManagerRuns(widget)) g_idle_add(CheckStillActive, nullptr);
    return FALSE;
}

gboolean OnEnter(GtkWidget*, GdkEventCrossing* e, gpointer) {
    // A jump onto the window (no motion inside it yet) is a move to the entry point.
    if (e->mode == GDK_CROSSING_NORMAL) ZemInputMouseMove(RootPoint(e->x_root, e->y_root));
    return FALSE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing* e, gpointer) {
    // Into a hosted widget (an inferior window) is handled by the widget's own enter; grabs
    // (menus, the window manager's move) are not the pointer leaving.
    if (e->mode == GDK_CROSSING_NORMAL && e->detail != GDK_NOTIFY_INFERIOR) ZemInputPointerLeft();
    return FALSE;
}

// Pointer events reach the window again once the manager's move loop has ended.
gboolean OnAnyEvent(GtkWidget*, GdkEvent* e, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    switch (e->type) {
        case GDK_MOTION_NOTIFY:
            // Under Xwayland the compositor takes the pointer a moment after the loop is asked
            // for, and motion with the button still down reaches the window meanwhile: the loop
            // has not ended until the buttons are up.
            if (e->motion.state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)) break;
            g->managerMove = false;
            break;
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
            g->managerMove = false;
            break;
        case GDK_ENTER_NOTIFY:
        case GDK_LEAVE_NOTIFY:
            if (e->crossing.mode == GDK_CROSSING_UNGRAB) g->managerMove = false;
            break;
        default:
            break;
    }
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // As Windows answers Alt+F4 and the taskbar's close: the window's own WM_CLOSE handling
    // (an exit question, say) decides.
    PostMessageW(static_cast<CGtkWindow*>(data)->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

HWND ChildOf(gpointer data) { return static_cast<HWND>(data); }

gboolean OnWidgetEnter(GtkWidget*, GdkEventCrossing* e, gpointer data) {
    if (e->mode == GDK_CROSSING_NORMAL) ZemInputPointerOver(ChildOf(data));
    return FALSE;
}

gboolean OnWidgetPress(GtkWidget*, GdkEventButton* e, gpointer data) {
    if (e->type == GDK_BUTTON_PRESS) {
        CMouseButton button = e->button == 3   ? CMouseButton::kRight
                              : e->button == 2 ? CMouseButton::kMiddle
                                               : CMouseButton::kLeft;
        ZemInputPressInWidget(ChildOf(data), button);
    }
    return FALSE;  // the widget handles the click itself
}

}  // namespace

bool ZemGtkWindowManagerRuns(GtkWidget* window) { return ZemGtkManagerFacts(window).activation; }

void ZemGtkConnectWindowEvents(CGtkWindow* g) {
    gtk_widget_add_events(g->window,
                          GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(g->window, "window-state-event", G_CALLBACK(OnWindowState), g);
    g_signal_connect(g->window, "focus-in-event", G_CALLBACK(OnFocusIn), g);
    g_signal_connect(g->window, "map-event", G_CALLBACK(OnMap), g);
    g_signal_connect(g->window, "focus-out-event", G_CALLBACK(OnFocusOut), g);
    g_signal_connect(g->window, "enter-notify-event", G_CALLBACK(OnEnter), g);
    g_signal_connect(g->window, "leave-notify-event", G_CALLBACK(OnLeave), g);
    g_signal_connect(g->window, "delete-event", G_CALLBACK(OnDelete), g);
    g_signal_connect(g->window, "event", G_CALLBACK(OnAnyEvent), g);
}

void ZemGtkConnectWidgetEvents(GtkWidget* widget, HWND child) {
    gtk_widget_add_events(widget, GDK_ENTER_NOTIFY_MASK | GDK_BUTTON_PRESS_MASK);
    g_signal_connect(widget, "enter-notify-event", G_CALLBACK(OnWidgetEnter), child);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(OnWidgetPress), child);
}

bool ZemGtkApplyIconic(CGtkWindow& g, CWindow& w) {
    GtkWindow* win = GTK_WINDOW(g.window);
    bool minimized = (w.style & WS_MINIMIZE) != 0;
    bool iconic = (minimized || AtMinimisedPlace(w)) && ZemGtkWindowManagerRuns(g.window);
    if (g.awaitingCommand) {
        // Until the program has heard of the manager's change, placing the window (a move
        // of a window it follows, say) must not undo it; the GTK window stays where it is.
        if (iconic != g.iconified) return true;
        g.awaitingCommand = false;
    }
    if (iconic) {
        if (minimized) {
            // The window comes back from its icon where it was.
            const RECT& r = w.restoreRect;
            int width = std::max<int>(r.right - r.left, 1),
                height = std::max<int>(r.bottom - r.top, 1);
            gtk_widget_set_size_request(g.window, width, height);
            gtk_window_resize(win, width, height);
            gtk_window_move(win, r.left, r.top);
        }
        if (!ZemGtkManagerIconifies(g.window)) {
            // Nothing would show it as an icon or bring it back: it stays where it is, and
            // the program, told it is restored, puts back what it moved away.
            CWindow* bottom = ZemGtkUnitBottom(w);
            if ((bottom->style & WS_MINIMIZE) && !g.awaitingCommand) {
                g.awaitingCommand = true;
                PostMessageW(bottom->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
        } else if (!g.iconified) {
            gtk_window_iconify(win);
#ifdef GDK_WINDOWING_X11
            const bool x11 = GDK_IS_X11_DISPLAY(gtk_widget_get_display(g.window));
#else
            const bool x11 = false;
#endif
            // A Wayland display does not report the state back; the request is taken as done.
            if (!x11) g.iconified = true;
        }
    } else if (g.iconified) {
        if (Wm().active != w.handle && Wm().active != nullptr)
            g_unasked = CUnaskedFocus{w.handle, g_get_monotonic_time() + G_USEC_PER_SEC};
        gtk_window_deiconify(win);
    }
    return iconic;
}

bool ZemGtkShownAsIcon(const CGtkWindow& g, const CWindow& w) {
    return g.iconified || (w.style & WS_MINIMIZE) || AtMinimisedPlace(w);
}

bool ZemGtkParkedWithoutManager(const CGtkWindow& g, const CWindow& w) {
    return ((w.style & WS_MINIMIZE) || AtMinimisedPlace(w)) && !ZemGtkWindowManagerRuns(g.window);
}

bool ZemGtkConfigureMayMove(const CGtkWindow& g, const GdkEventConfigure* e) {
    if (!ZemGtkWindowManagerRuns(g.window)) return true;
    return g.managerMove && e->send_event;
}

void ZemGtkApplyTaskbarHints(CGtkWindow& g, CWindow& w) {
    // On Windows an unowned window has a taskbar button unless it is a tool window; an owned
    // one only with WS_EX_APPWINDOW.
    bool skip =
        (w.exStyle & WS_EX_TOOLWINDOW) || (w.owner != nullptr && !(w.exStyle & WS_EX_APPWINDOW));
    GtkWindow* win = GTK_WINDOW(g.window);
    if (gtk_window_get_skip_taskbar_hint(win) != skip) gtk_window_set_skip_taskbar_hint(win, skip);
    if (gtk_window_get_skip_pager_hint(win) != skip) gtk_window_set_skip_pager_hint(win, skip);
}
