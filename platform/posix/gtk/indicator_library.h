// The indicator library, loaded when the first notification-area icon is made as a
// StatusNotifierItem rather than with the program: only the game window has an icon, and the
// library with its menu-export tree is half a dozen shared objects the login window never
// needs.
#pragma once

#include <libayatana-appindicator/app-indicator.h>

// The functions of the library the tray calls.
struct CIndicatorLibrary {
    decltype(&app_indicator_new) indicator_new;
    decltype(&app_indicator_set_menu) set_menu;
    decltype(&app_indicator_set_secondary_activate_target) set_secondary_activate_target;
    decltype(&app_indicator_set_icon_theme_path) set_icon_theme_path;
    decltype(&app_indicator_set_icon_full) set_icon_full;
    decltype(&app_indicator_set_title) set_title;
    decltype(&app_indicator_set_status) set_status;
};

// The library, loaded once (user-interface thread); nullptr when it cannot be loaded or lacks
// a function, and then the icon is made as an X11 status icon instead.
const CIndicatorLibrary* ZemIndicatorLibrary();
