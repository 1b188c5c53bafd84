// The GTK backend's popup menus and notification-area icons.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/posix/menu_record.h"
#include "platform/posix/tray_icons.h"

// A GtkMenu at the screen point, modal: the thread's messages keep being dispatched until an
// item is chosen (its command is returned) or the menu is dismissed (0).
UINT ZemGtkTrackPopupMenu(const std::vector<CMenuEntry>& items, POINT point, UINT flags);

// Tray icons (gtk_tray.cpp): a StatusNotifierItem (through the indicator library) when a host
// for those runs on the session bus, otherwise a GtkStatusIcon for an X11 system tray.
enum class CTrayHost { kNone, kStatusNotifier, kSystemTray };
// Which host would show an icon now; any thread.
CTrayHost ZemGtkTrayHost();
void ZemGtkTrayIconChanged(const CTrayIcon& icon);
void ZemGtkTrayIconRemoved(HWND hwnd, UINT id);
// Where the icon is on the screen, when its host has embedded it (X11 system tray only).
bool ZemGtkTrayIconArea(HWND hwnd, UINT id, RECT* area);

// The kinds themselves.
void ZemGtkStatusIconChanged(const CTrayIcon& icon);
void ZemGtkStatusIconRemoved(HWND hwnd, UINT id);
bool ZemGtkStatusIconArea(HWND hwnd, UINT id, RECT* area);
// Whether the indicator library could be loaded (it is, at the first ask).
bool ZemGtkIndicatorAvailable();
void ZemGtkIndicatorChanged(const CTrayIcon& icon);
void ZemGtkIndicatorRemoved(HWND hwnd, UINT id);
// The picture of a resource icon (null for a system icon or an unknown handle).
GdkPixbuf* ZemGtkIconPixbuf(HICON icon);
