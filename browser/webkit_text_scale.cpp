#include "browser/webkit_text_scale.h"

namespace {

// The scale the window around the view asks for, kept on the view.
constexpr const char* kScaleKey = "zem-page-scale";

double FontDpi(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    const double dpi = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
    return dpi > 0 ? dpi : 96.0;
}

double AskedScale(WebKitWebView* view) {
    auto* scale = static_cast<double*>(g_object_get_data(G_OBJECT(view), kScaleKey));
    return scale != nullptr ? *scale : 1.0;
}

void Apply(WebKitWebView* view) {
    const double zoom = AskedScale(view) * ZemPageTextZoomFor(FontDpi(GTK_WIDGET(view)));
    if (webkit_web_view_get_zoom_level(view) != zoom) webkit_web_view_set_zoom_level(view, zoom);
}

void OnResolution(GObject*, GParamSpec*, gpointer view) { Apply(WEBKIT_WEB_VIEW(view)); }

}  // namespace

double ZemPageTextZoomFor(double fontDpi) {
    if (!(fontDpi > 0)) return 1.0;
    return 96.0 / fontDpi;
}

void ZemKeepPageTextAtDesignSize(WebKitWebView* view) {
    Apply(view);
    if (GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(view)))
        g_signal_connect_object(screen, "notify::resolution", G_CALLBACK(OnResolution), view,
                                static_cast<GConnectFlags>(0));
}

void ZemSetPageScale(WebKitWebView* view, double scale) {
    g_object_set_data_full(G_OBJECT(view), kScaleKey, new double(scale > 0 ? scale : 1.0),
                           [](gpointer p) { delete static_cast<double*>(p); });
    Apply(view);
}
