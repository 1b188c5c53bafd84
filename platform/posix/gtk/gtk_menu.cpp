// Popup menus as GtkMenus. Windows' '&' mnemonics become GTK's '_' ones; checked items are
// check items; the menu opens at the point with its corner chosen by the TPM_ alignment flags.
#include <string>

#include "platform/posix/gtk/gtk_shell.h"
#include "platform/posix/win32_message.h"
#include "platform/text/utf8_codec.h"

namespace {

struct CMenuRun {
    UINT chosen = 0;
    bool closing = false;  // deactivated; the idle that ends the run is pending
    bool finished = false;
};

std::string Mnemonic(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'_') {
            out += L"__";
        } else if (c == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') {
                out += L'&';
                ++i;
            } else {
                out += L'_';
            }
        } else if (c == L'\t') {
            break;  // accelerator texts after a tab are not shown
        } else {
            out += c;
        }
    }
    return WideToUtf8(out);
}

void OnActivate(GtkMenuItem* item, gpointer data) {
    auto* run = static_cast<CMenuRun*>(data);
    run->chosen = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "zem-command"));
}

// An item is activated just after its menu is deactivated: the run ends in an idle after both.
void OnDeactivate(GtkMenuShell*, gpointer data) {
    auto* run = static_cast<CMenuRun*>(data);
    if (run->closing) return;
    run->closing = true;
    g_idle_add(
        [](gpointer p) -> gboolean {
            static_cast<CMenuRun*>(p)->finished = true;
            return G_SOURCE_REMOVE;
        },
        run);
}

GtkWidget* Build(const std::vector<CMenuEntry>& items, CMenuRun* run) {
    GtkWidget* menu = gtk_menu_new();
    for (const CMenuEntry& e : items) {
        GtkWidget* item;
        if (e.IsSeparator()) {
            item = gtk_separator_menu_item_new();
        } else if (e.IsChecked()) {
            item = gtk_check_menu_item_new_with_mnemonic(Mnemonic(e.text).c_str());
            // Set before "activate" is connected: setting the state activates the item.
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
        } else {
            item = gtk_menu_item_new_with_mnemonic(Mnemonic(e.text).c_str());
        }
        if (e.IsPopup()) {
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), Build(e.children, run));
        } else if (!e.IsSeparator()) {
            g_object_set_data(G_OBJECT(item), "zem-command", GUINT_TO_POINTER(e.commandId));
            g_signal_connect(item, "activate", G_CALLBACK(OnActivate), run);
        }
        gtk_widget_set_sensitive(item, e.IsEnabled());
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    return menu;
}

GdkGravity MenuCorner(UINT flags) {
    bool right = (flags & TPM_RIGHTALIGN) != 0, center = (flags & TPM_CENTERALIGN) != 0;
    bool bottom = (flags & TPM_BOTTOMALIGN) != 0, middle = (flags & TPM_VCENTERALIGN) != 0;
    if (bottom)
        return right ? GDK_GRAVITY_SOUTH_EAST : center ? GDK_GRAVITY_SOUTH : GDK_GRAVITY_SOUTH_WEST;
    if (middle) return right ? GDK_GRAVITY_EAST : center ? GDK_GRAVITY_CENTER : GDK_GRAVITY_WEST;
    return right ? GDK_GRAVITY_NORTH_EAST : center ? GDK_GRAVITY_NORTH : GDK_GRAVITY_NORTH_WEST;
}

}  // namespace

UINT ZemGtkTrackPopupMenu(const std::vector<CMenuEntry>& items, POINT point, UINT flags) {
    CMenuRun run;
    GtkWidget* menu = Build(items, &run);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivate), &run);
    // The menu is placed against a one-pixel popup window at the point: the owner may be
    // hidden (a window in the tray has its menu all the same).
    GtkWidget* anchor = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(anchor), 1, 1);
    gtk_window_move(GTK_WINDOW(anchor), point.x, point.y);
    gtk_widget_show(anchor);
    GdkRectangle at{0, 0, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(anchor), &at,
                           GDK_GRAVITY_NORTH_WEST, MenuCorner(flags), nullptr);
    MSG msg;
    while (!run.finished && (run.closing || gtk_widget_get_visible(menu))) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // A quit request closes the menu and is left for the caller's loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!run.finished && (run.closing || gtk_widget_get_visible(menu)))
            g_main_context_iteration(nullptr, TRUE);
    }
    // A pending idle must not outlive the run it points to.
    if (run.closing && !run.finished) g_idle_remove_by_data(&run);
    gtk_widget_destroy(menu);
    gtk_widget_destroy(anchor);
    return run.chosen;
}
