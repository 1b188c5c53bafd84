// Notification-area icons as GtkStatusIcons: the tray icon GTK 3 itself offers, shown by
// panels that host an X11 system tray (the tray chooses this kind when no
// StatusNotifierItem host runs, gtk_tray.cpp). Clicks become the shell's callback messages, after
// the cursor position is moved to the click so that a menu opened in answer appears there.
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/posix/embedded_resources.h"
#include "platform/posix/gtk/gtk_shell.h"
#include "platform/posix/input_router.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/win32_resources.h"
#include "platform/text/utf8_codec.h"

// GTK 3 marks GtkStatusIcon deprecated; the warnings stay off down to the matching END macro.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {

// The click handlers' data: one heap copy per icon, shared by the press and release connections.
struct CIconKey {
    HWND hwnd;
    UINT id;
};

// The map is allocated once and never destroyed, so no static destructor touches GTK objects at
// exit. It holds one reference to each icon.
std::map<std::pair<HWND, UINT>, GtkStatusIcon*>& Icons() {
    static auto* icons = new std::map<std::pair<HWND, UINT>, GtkStatusIcon*>;
    return *icons;
}

UINT Base(guint button) {
    return button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

gboolean OnButton(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* key = static_cast<CIconKey*>(data);
    UINT down = Base(e->button);
    UINT message = e->type == GDK_BUTTON_RELEASE  ? down + 1
                   : e->type == GDK_2BUTTON_PRESS ? down + 2
                   : e->type == GDK_BUTTON_PRESS  ? down
                                                  : 0;
    if (message == 0) return TRUE;
    ZemInputMouseMove(POINT{static_cast<LONG>(e->x_root), static_cast<LONG>(e->y_root)});
    ZemTrayIconMouse(key->hwnd, key->id, message);
    return TRUE;
}

}  // namespace

// An icon resource holds the whole .ico file (the resource compiler keeps it as it is), which
// gdk-pixbuf's ico loader reads directly; it takes the largest image.
GdkPixbuf* ZemGtkIconPixbuf(HICON icon) {
    if (icon == nullptr || IS_INTRESOURCE(icon)) return nullptr;
    const EmbeddedResource* found = nullptr;
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
        if (kEmbeddedResources[i].typeId == 14 &&
            kEmbeddedResources[i].data == reinterpret_cast<const unsigned char*>(icon))
            found = &kEmbeddedResources[i];
    // An icon file starts with a reserved zero, type 1 and a count of images.
    if (found == nullptr || found->size < 6) return nullptr;
    const unsigned char* head = found->data;
    if (head[0] != 0 || head[1] != 0 || head[2] != 1 || head[3] != 0 || (head[4] | head[5]) == 0)
        return nullptr;
    const std::string file(reinterpret_cast<const char*>(found->data), found->size);
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
    if (loader == nullptr) return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(file.data()), file.size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf != nullptr) g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

void ZemGtkStatusIconChanged(const CTrayIcon& icon) {
    GtkStatusIcon*& s = Icons()[{icon.hwnd, icon.id}];
    if (s == nullptr) {
        s = gtk_status_icon_new();
        auto* key = new CIconKey{icon.hwnd, icon.id};
        g_signal_connect_data(s, "button-press-event", G_CALLBACK(OnButton), key, nullptr,
                              GConnectFlags(0));
        g_signal_connect_data(
            s, "button-release-event", G_CALLBACK(OnButton), key,
            [](gpointer p, GClosure*) { delete static_cast<CIconKey*>(p); }, GConnectFlags(0));
    }
    GdkPixbuf* pixbuf = ZemGtkIconPixbuf(icon.icon);
    if (pixbuf != nullptr) {
        gtk_status_icon_set_from_pixbuf(s, pixbuf);
        g_object_unref(pixbuf);
    } else {
        gtk_status_icon_set_from_icon_name(s, "application-x-executable");
    }
    gtk_status_icon_set_tooltip_text(s, WideToUtf8(icon.tip).c_str());
    gtk_status_icon_set_title(s, WideToUtf8(icon.tip).c_str());
    gtk_status_icon_set_visible(s, TRUE);
}

void ZemGtkStatusIconRemoved(HWND hwnd, UINT id) {
    auto it = Icons().find({hwnd, id});
    if (it == Icons().end()) return;
    gtk_status_icon_set_visible(it->second, FALSE);
    // Dropping the last reference finalizes the icon, which releases its handlers and with them
    // the CIconKey.
    g_object_unref(it->second);
    Icons().erase(it);
}

// On false, area is left untouched. Right and bottom are exclusive: a 24 by 24 icon at (100, 4)
// gives {100, 4, 124, 28}.
bool ZemGtkStatusIconArea(HWND hwnd, UINT id, RECT* area) {
    auto it = Icons().find({hwnd, id});
    if (it == Icons().end() || !gtk_status_icon_is_embedded(it->second)) return false;
    GdkRectangle r;
    if (!gtk_status_icon_get_geometry(it->second, nullptr, &r, nullptr)) return false;
    *area = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return true;
}

G_GNUC_END_IGNORE_DEPRECATIONS
