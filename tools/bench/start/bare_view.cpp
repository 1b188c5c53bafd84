// The reference for the start benchmark: the least a program can do to show the login page —
// one borderless GTK window holding one web view with the launcher's view settings and the
// same kind of data folders, at the screen rectangle where the launcher shows its page.
// With --launcher-rendering it first makes the launcher's own choice of how pages are drawn
// (the same code), so that what the launcher adds shows apart from what that choice saves.
// With --engine-default it draws as the engine does by default: no rendering choice and the
// engine's own hardware acceleration policy instead of the launcher's view setting.
//   bench_bare_view URL X Y WIDTH HEIGHT DATA-DIR [--launcher-rendering | --engine-default]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "browser/software_web_rendering.h"

int main(int argc, char** argv) {
    const bool launcherRendering = argc == 8 && std::strcmp(argv[7], "--launcher-rendering") == 0;
    const bool engineDefault = argc == 8 && std::strcmp(argv[7], "--engine-default") == 0;
    if (argc != 7 && !launcherRendering && !engineDefault) {
        std::fprintf(
            stderr,
            "usage: %s URL X Y WIDTH HEIGHT DATA-DIR [--launcher-rendering | --engine-default]\n",
            argv[0]);
        return 2;
    }
    if (launcherRendering) {
        // As the launcher does: the environment completed, then the drivers chosen.
        ZemCompleteSoftwareWebRenderingEnvironment(environ);
        ZemChooseSoftwareWebRendering();
    }
    gtk_init(&argc, &argv);
    const std::string url = argv[1], dir = argv[6];
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), width = std::atoi(argv[4]),
              height = std::atoi(argv[5]);

    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", (dir + "/data").c_str(),
                                        "base-cache-directory", (dir + "/cache").c_str(), nullptr);
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), (dir + "/cookies.sqlite").c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    if (!engineDefault)
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(settings, FALSE);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_widget_set_size_request(window, width, height);
    gtk_window_move(GTK_WINDOW(window), x, y);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
    g_object_unref(settings);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
