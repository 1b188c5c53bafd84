#!/bin/sh
# Removes what the per-user installer put in place: the program folder, the link, the
# desktop entry, icons and metainfo, and the start-with-the-session entry. The player's data
# folder stays unless --remove-data is given. /S: no messages.
set -eu

silent=0
remove_data=0
for argument in "$@"; do
    case "$argument" in
        /S|/s|--silent) silent=1 ;;
        --remove-data) remove_data=1 ;;
    esac
done

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
lib=$HOME/.local/lib/zemrath

# The uninstall report goes first, while the program is still there to send it.
[ -x "$lib/zemrath" ] && "$lib/zemrath" /uninstallsucc </dev/null >/dev/null 2>&1 || true

# The link only if it is ours.
if [ -L "$HOME/.local/bin/zemrath" ] && [ "$(readlink "$HOME/.local/bin/zemrath")" = "$lib/zemrath" ]; then
    rm -f "$HOME/.local/bin/zemrath"
fi
rm -f "$data_home/applications/zemrath.desktop" \
      "$data_home/metainfo/net.zemrath.Zemrath.metainfo.xml" \
      "$config_home/autostart/zemrath.desktop"
for icon in "$data_home"/icons/hicolor/*/apps/zemrath.png; do
    [ -e "$icon" ] && rm -f "$icon"
done
[ "$remove_data" = 1 ] && rm -rf "$data_home/quarne/zem"
rm -rf "$lib"
[ "$silent" = 1 ] || printf 'Zemrath is uninstalled.\n'
exit 0
