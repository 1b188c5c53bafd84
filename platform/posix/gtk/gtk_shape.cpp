#include "platform/posix/gtk/gtk_shape.h"

#include <vector>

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
    std::vector<cairo_rectangle_int_t> boxes;
    for (const CWindowShape::Box& b : shape.Boxes())
        boxes.push_back(cairo_rectangle_int_t{b.x, b.y, b.width, b.height});
    cairo_region_t* region =
        cairo_region_create_rectangles(boxes.data(), static_cast<int>(boxes.size()));
    gtk_widget_shape_combine_region(window, region);
    gtk_widget_input_shape_combine_region(window, region);
    cairo_region_destroy(region);
}
