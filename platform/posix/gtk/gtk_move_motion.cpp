// The pointer's motion during a move loop, taken from the X connection as it is read. GDK
// holds a motion event back until the window's next frame (about 60 a second), so a window
// moved on GDK's motion events falls behind a faster mouse and skips its places; the loop
// moves the window (and, through WM_MOVE, the windows that follow it) on every motion instead,
// and sends the moves at once.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#endif

#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/input_router.h"

namespace {

bool g_watched = false;

#ifdef GDK_WINDOWING_X11
int g_inputOpcode = -1;

GdkFilterReturn OnXEvent(GdkXEvent* raw, GdkEvent*, gpointer) {
    const XEvent* x = static_cast<const XEvent*>(raw);
    POINT at{};
    if (x->type == MotionNotify) {
        at = POINT{x->xmotion.x_root, x->xmotion.y_root};
    } else if (x->type == GenericEvent && x->xcookie.extension == g_inputOpcode &&
               x->xcookie.evtype == XI_Motion && x->xcookie.data != nullptr) {
        const auto* e = static_cast<const XIDeviceEvent*>(x->xcookie.data);
        at = POINT{static_cast<LONG>(e->root_x), static_cast<LONG>(e->root_y)};
    } else {
        return GDK_FILTER_CONTINUE;
    }
    if (!ZemInputMoveLoopRuns()) return GDK_FILTER_CONTINUE;
    ZemInputMouseMove(at);
    gdk_display_flush(gdk_display_get_default());
    // GDK would hand the same motion over a frame later, by then older than the window's place.
    return GDK_FILTER_REMOVE;
}
#endif

}  // namespace

void ZemGtkWatchMoveMotion() {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) return;
    int event = 0, error = 0;
    if (!XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &g_inputOpcode, &event,
                         &error))
        g_inputOpcode = -1;
    gdk_window_add_filter(nullptr, OnXEvent, nullptr);
    g_watched = true;
#endif
}

bool ZemGtkMoveMotionWatched() { return g_watched; }
