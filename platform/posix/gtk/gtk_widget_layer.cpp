// The layer that holds a window's hosted widgets: a GtkFixed that asks for no more than its
// children's minimum sizes. A web view's natural size is its page's width and height, and a
// window that cannot be resized takes its natural size: without this the window would grow
// past its Win32 rectangle to fit the page.
#include "platform/posix/gtk/gtk_window.h"

namespace {

struct ZemLayer {
    GtkFixed parent;
};
struct ZemLayerClass {
    GtkFixedClass parent_class;
};

G_DEFINE_TYPE(ZemLayer, zem_layer, GTK_TYPE_FIXED)

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
    GTK_WIDGET_CLASS(zem_layer_parent_class)->get_preferred_width(widget, minimum, natural);
    *natural = *minimum;
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
    GTK_WIDGET_CLASS(zem_layer_parent_class)->get_preferred_height(widget, minimum, natural);
    *natural = *minimum;
}

void zem_layer_class_init(ZemLayerClass* layerClass) {
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(layerClass);
    widgetClass->get_preferred_width = PreferredWidth;
    widgetClass->get_preferred_height = PreferredHeight;
}

void zem_layer_init(ZemLayer*) {}

}  // namespace

GtkWidget* ZemGtkNewWidgetLayer() {
    return GTK_WIDGET(g_object_new(zem_layer_get_type(), nullptr));
}
