// Resource identifiers shared by the resource script, the launcher's code and the resource
// compiler of the Linux build. Numbers are fixed: installed skins, menus and the tray icon
// are looked up by them.
#pragma once

#define IDS_APP_TITLE 103
#define IDS_WINDOW_CLASS 109

#define IDI_ZEMRATH 151

// Login window
#define IDB_LOGIN_CLOSE 134
#define IDB_LOGIN_MIN 135
#define IDB_LOGIN_BACK 136
#define IDB_LOGIN_CLOSE_HOVER 168
#define IDB_LOGIN_MIN_HOVER 169
#define IDB_LOGIN_FORUM 171
#define IDB_LOGIN_HOME 172
#define IDB_LOGIN_PAY 173
#define IDB_LOGIN_SERVICE 174
#define IDB_LOGIN_FORUM_HOVER 175
#define IDB_LOGIN_HOME_HOVER 176
#define IDB_LOGIN_PAY_HOVER 177
#define IDB_LOGIN_SERVICE_HOVER 178

// Game window (the close button and the strip also serve the QQ login window)
#define IDB_GAME_TRAY 137
#define IDB_GAME_CLOSE 138
#define IDB_GAME_FORUM 139
#define IDB_GAME_LOGO 140
#define IDB_GAME_MAX 141
#define IDB_GAME_MIN 142
#define IDB_GAME_RESTORE 143
#define IDB_GAME_HOME 144
#define IDB_GAME_PAY 145
#define IDB_GAME_SERVICE 146
#define IDB_GAME_SETTINGS 147
#define IDB_TITLE_STRIP 148
#define IDB_GAME_TRAY_HOVER 157
#define IDB_GAME_CLOSE_HOVER 158
#define IDB_GAME_FORUM_HOVER 159
#define IDB_GAME_MAX_HOVER 160
#define IDB_GAME_MIN_HOVER 161
#define IDB_GAME_RESTORE_HOVER 162
#define IDB_GAME_HOME_HOVER 163
#define IDB_GAME_SERVICE_HOVER 164
#define IDB_GAME_SETTINGS_HOVER 165
#define IDB_GAME_PAY_HOVER 167

// QQ login window borders
#define IDB_QQ_BORDER_SIDE 182
#define IDB_QQ_BORDER_BOTTOM 184

// The backdrop frame, a PNG with alpha (custom resource type "PNG")
#define IDR_BACKDROP_PNG 170

// Every bitmap and the backdrop also come drawn at 2x, under the 1x id plus this offset
// (IDB_LOGIN_CLOSE 134 -> 1134, IDR_BACKDROP_PNG 170 -> 1170), same type and format, twice the
// width and height. Used on screens whose scale is above 100 %.
#define ZEM_RES_2X_OFFSET 1000

// Menus and their commands
#define IDR_MENU_SETTINGS 149
#define IDR_MENU_TRAY 156
#define ID_SETTINGS_REFRESH 32774
#define ID_SETTINGS_AUTORUN 32776
#define ID_SETTINGS_CLEARCACHE 32778
#define ID_TRAY_OPEN 32781
#define ID_TRAY_EXIT 32782
