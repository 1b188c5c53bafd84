#include "platform/posix/gtk/gtk_shape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <vector>

namespace {

// Rows cut at device resolution go to the X server as they are: GDK takes shapes in logical
// pixels and would cut whole logical pixels, leaving a device pixel of key colour on edges
// that the finer picture draws differently.
bool ApplyDeviceShape(GtkWidget* window, const std::vector<CWindowShape::Box>& boxes) {
    gtk_widget_realize(window);
    GdkWindow* gdk = gtk_widget_get_window(window);
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk)) return false;
    // A logical shape the toolkit still keeps for the window (the empty one of a layered
    // window not yet given a picture) is forgotten first: it would be set again over ours.
    gtk_widget_shape_combine_region(window, nullptr);
    gtk_widget_input_shape_combine_region(window, nullptr);
    std::vector<XRectangle> rects;
    rects.reserve(boxes.size());
    for (const CWindowShape::Box& b : boxes)
        rects.push_back(XRectangle{static_cast<short>(b.x), static_cast<short>(b.y),
                                   static_cast<unsigned short>(b.width),
                                   static_cast<unsigned short>(b.height)});
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    Window xid = GDK_WINDOW_XID(gdk);
    for (int kind : {ShapeBounding, ShapeInput})
        XShapeCombineRectangles(display, xid, kind, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, Unsorted);
    return true;
}

// Elsewhere the toolkit's logical shape: a logical pixel is kept when any of its device pixels
// is solid.
cairo_region_t* LogicalRegion(const std::vector<CWindowShape::Box>& boxes, int scale) {
    std::vector<cairo_rectangle_int_t> rects;
    rects.reserve(boxes.size());
    for (const CWindowShape::Box& b : boxes) {
        int x0 = b.x / scale, y0 = b.y / scale;
        int x1 = (b.x + b.width + scale - 1) / scale, y1 = (b.y + b.height + scale - 1) / scale;
        rects.push_back(cairo_rectangle_int_t{x0, y0, x1 - x0, y1 - y0});
    }
    return cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

void ZemGtkUpdateShape(GtkWidget* window, CWindowShape& shape, CWindow& w, const RECT* dirty) {
    if (!(w.exStyle & WS_EX_LAYERED)) {
        // Layering taken away: the whole window is solid again.
        if (shape.Height() >= 0) {
            gtk_widget_shape_combine_region(window, nullptr);
            gtk_widget_input_shape_combine_region(window, nullptr);
            shape.Reset();
        }
        return;
    }
    if (!shape.Update(w, dirty)) return;
    const std::vector<CWindowShape::Box> boxes = shape.Boxes();
    if (shape.Scale() > 1 && ApplyDeviceShape(window, boxes)) return;
    cairo_region_t* region = LogicalRegion(boxes, shape.Scale());
    gtk_widget_shape_combine_region(window, region);
    gtk_widget_input_shape_combine_region(window, region);
    cairo_region_destroy(region);
}
