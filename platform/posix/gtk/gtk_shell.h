// The GTK backend's popup menus and notification-area icons.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/posix/menu_record.h"
#include "platform/posix/tray_icons.h"

// A GtkMenu at the screen point, modal: the thread's messages keep being dispatched until an
// item is chosen (its command is returned) or the menu is dismissed (0).
UINT ZemGtkTrackPopupMenu(const std::vector<CMenuEntry>& items, POINT point, UINT flags);
// One GtkStatusIcon per icon; its clicks post the icon's callback message.
void ZemGtkTrayIconChanged(const CTrayIcon& icon);
void ZemGtkTrayIconRemoved(HWND hwnd, UINT id);
