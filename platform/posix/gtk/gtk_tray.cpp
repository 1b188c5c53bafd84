// Which tray shows the process's icons. Current panels host StatusNotifierItems (a watcher
// owns org.kde.StatusNotifierWatcher on the session bus and reports a registered host);
// older ones embed X11 system-tray icons (a window owns the _NET_SYSTEM_TRAY_S<n> selection).
// With neither, no icon would be seen, and adding one fails as it does on Windows without a
// taskbar.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/posix/gtk/gtk_shell.h"

namespace {

bool StatusNotifierHostRuns() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return false;
    bool hosted = false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
        "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
    if (reply != nullptr) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        hosted = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                 g_variant_get_boolean(value);
        if (value != nullptr) g_variant_unref(value);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return hosted;
}

bool SystemTrayRuns() {
    // A connection of its own: this may be asked from any thread.
    GdkDisplay* gdk = gdk_display_get_default();
    const char* name = gdk != nullptr ? gdk_display_get_name(gdk) : nullptr;
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return false;
    std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    bool owned =
        XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
    XCloseDisplay(display);
    return owned;
}

// The kind each icon was made as; it keeps that kind until it is removed.
std::map<std::pair<HWND, UINT>, CTrayHost>& Kinds() {
    static auto* kinds = new std::map<std::pair<HWND, UINT>, CTrayHost>;
    return *kinds;
}

}  // namespace

CTrayHost ZemGtkTrayHost() {
    if (StatusNotifierHostRuns()) return CTrayHost::kStatusNotifier;
    if (SystemTrayRuns()) return CTrayHost::kSystemTray;
    return CTrayHost::kNone;
}

void ZemGtkTrayIconChanged(const CTrayIcon& icon) {
    auto key = std::make_pair(icon.hwnd, icon.id);
    auto it = Kinds().find(key);
    if (it == Kinds().end()) {
        CTrayHost host = ZemGtkTrayHost();
        // Nothing shows it now: a status icon still appears once a system tray starts.
        // Without the indicator library too.
        const bool item = host == CTrayHost::kStatusNotifier && ZemGtkIndicatorAvailable();
        it = Kinds().emplace(key, item ? host : CTrayHost::kSystemTray).first;
    }
    if (it->second == CTrayHost::kStatusNotifier)
        ZemGtkIndicatorChanged(icon);
    else
        ZemGtkStatusIconChanged(icon);
}

void ZemGtkTrayIconRemoved(HWND hwnd, UINT id) {
    auto it = Kinds().find({hwnd, id});
    if (it == Kinds().end()) return;
    if (it->second == CTrayHost::kStatusNotifier)
        ZemGtkIndicatorRemoved(hwnd, id);
    else
        ZemGtkStatusIconRemoved(hwnd, id);
    Kinds().erase(it);
}

bool ZemGtkTrayIconArea(HWND hwnd, UINT id, RECT* area) {
    auto it = Kinds().find({hwnd, id});
    return it != Kinds().end() && it->second == CTrayHost::kSystemTray &&
           ZemGtkStatusIconArea(hwnd, id, area);
}
