// Notification-area icons as StatusNotifierItems, through the indicator library. Such an
// icon has no clicks of its own, only a menu that its host shows: the menu offers the icon's
// two actions, as the shell's callback messages a program expects from a Windows tray icon —
// the first item (named by the icon's tip) is a double click, which restores the window of a
// program that hid to the tray; the second is a right click, which opens the program's own
// tray menu at the pointer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/posix/gtk/gtk_shell.h"
#include "platform/posix/gtk/indicator_library.h"
#include "platform/posix/input_router.h"
#include "platform/posix/win32_message.h"
#include "platform/text/utf8_codec.h"

namespace {

struct CIndicator {
    HWND hwnd = nullptr;
    UINT id = 0;
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
    GtkWidget* restore = nullptr;
    std::string iconDir, iconName;
};

std::map<std::pair<HWND, UINT>, CIndicator*>& Indicators() {
    static auto* indicators = new std::map<std::pair<HWND, UINT>, CIndicator*>;
    return *indicators;
}

void Post(const CIndicator* i, std::initializer_list<UINT> mouseMessages) {
    POINT pointer{0, 0};
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    if (seat != nullptr) {
        gint x = 0, y = 0;
        gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
        pointer = POINT{x, y};
        // A menu the program opens in answer appears at the pointer, as after a click.
        ZemInputMouseMove(pointer);
    }
    for (UINT m : mouseMessages) ZemTrayIconMouse(i->hwnd, i->id, m);
}

void OnRestore(GtkMenuItem*, gpointer data) {
    Post(static_cast<CIndicator*>(data),
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
}

void OnMenu(GtkMenuItem*, gpointer data) {
    Post(static_cast<CIndicator*>(data), {WM_RBUTTONDOWN, WM_RBUTTONUP});
}

// The host shows icons by name from a theme path: the picture is written as a PNG into the
// user's private runtime directory.
bool WriteIcon(CIndicator& i, HICON icon) {
    GdkPixbuf* pixbuf = ZemGtkIconPixbuf(icon);
    if (pixbuf == nullptr) return false;
    if (i.iconDir.empty()) {
        i.iconDir =
            std::string(g_get_user_runtime_dir()) + "/zemrath-tray-" + std::to_string(getpid());
        g_mkdir_with_parents(i.iconDir.c_str(), 0700);
    }
    // A new name for each picture: hosts cache pictures by name.
    static unsigned serial = 0;
    std::string name = "icon-" + std::to_string(reinterpret_cast<std::uintptr_t>(i.hwnd)) + "-" +
                       std::to_string(i.id) + "-" + std::to_string(++serial);
    std::string path = i.iconDir + "/" + name + ".png";
    bool ok = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    if (!ok) return false;
    if (!i.iconName.empty()) std::remove((i.iconDir + "/" + i.iconName + ".png").c_str());
    i.iconName = name;
    return true;
}

// Only called for icons made as StatusNotifierItems, which the library was found for.
const CIndicatorLibrary& Indicator() { return *ZemIndicatorLibrary(); }

}  // namespace

bool ZemGtkIndicatorAvailable() { return ZemIndicatorLibrary() != nullptr; }

void ZemGtkIndicatorChanged(const CTrayIcon& icon) {
    CIndicator*& i = Indicators()[{icon.hwnd, icon.id}];
    std::string tip = WideToUtf8(icon.tip);
    if (i == nullptr) {
        i = new CIndicator;
        i->hwnd = icon.hwnd;
        i->id = icon.id;
        std::string id = "zemrath-" + std::to_string(getpid()) + "-" + std::to_string(icon.id);
        i->indicator = Indicator().indicator_new(id.c_str(), "application-x-executable",
                                                 APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
        i->menu = gtk_menu_new();
        i->restore = gtk_menu_item_new_with_label("");
        GtkWidget* more = gtk_menu_item_new_with_label("菜单");
        g_signal_connect(i->restore, "activate", G_CALLBACK(OnRestore), i);
        g_signal_connect(more, "activate", G_CALLBACK(OnMenu), i);
        gtk_menu_shell_append(GTK_MENU_SHELL(i->menu), i->restore);
        gtk_menu_shell_append(GTK_MENU_SHELL(i->menu), more);
        gtk_widget_show_all(i->menu);
        Indicator().set_menu(i->indicator, GTK_MENU(i->menu));
        // A middle click on the icon restores, as a double click does.
        Indicator().set_secondary_activate_target(i->indicator, i->restore);
    }
    gtk_menu_item_set_label(GTK_MENU_ITEM(i->restore), tip.empty() ? "…" : tip.c_str());
    if (WriteIcon(*i, icon.icon)) {
        Indicator().set_icon_theme_path(i->indicator, i->iconDir.c_str());
        Indicator().set_icon_full(i->indicator, i->iconName.c_str(), tip.c_str());
    }
    Indicator().set_title(i->indicator, tip.c_str());
    Indicator().set_status(i->indicator, APP_INDICATOR_STATUS_ACTIVE);
}

void ZemGtkIndicatorRemoved(HWND hwnd, UINT id) {
    auto it = Indicators().find({hwnd, id});
    if (it == Indicators().end()) return;
    CIndicator* i = it->second;
    Indicators().erase(it);
    Indicator().set_status(i->indicator, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(i->indicator);  // it owns the menu, which goes with it
    if (!i->iconName.empty()) std::remove((i->iconDir + "/" + i->iconName + ".png").c_str());
    if (!i->iconDir.empty()) rmdir(i->iconDir.c_str());
    delete i;
}
