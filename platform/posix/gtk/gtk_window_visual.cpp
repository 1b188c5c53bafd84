// The visual of a top-level window. A per-pixel-alpha window (UpdateLayeredWindow) on a
// composited screen is drawn on a visual with alpha, so its soft edges blend with what lies
// behind; elsewhere the screen's own visual, with the alpha holes cut out by the shape.
#include <gtk/gtk.h>

#include "platform/posix/gtk/gtk_window.h"

void ZemGtkChooseVisual(CGtkWindow& g, CWindow& w) {
    if (gtk_widget_get_realized(g.window)) return;  // a visual is fixed once realised
    GdkScreen* screen = gtk_widget_get_screen(g.window);
    // A window that may hold others (where the display places the windows) draws their alpha
    // too, and its own holes: the display applies no shapes there.
    const bool holds = ZemGtkOneTopLevel(g.window);
    bool alpha = (w.exStyle & WS_EX_LAYERED) && (w.layered == CLayeredMode::kUpdated || holds) &&
                 gdk_screen_is_composited(screen);
    GdkVisual* visual = alpha ? gdk_screen_get_rgba_visual(screen) : nullptr;
    if (visual == nullptr) {
        alpha = false;
        visual = gdk_screen_get_system_visual(screen);
    }
    gtk_widget_set_visual(g.window, visual);
    g.alphaVisual = alpha;
}
