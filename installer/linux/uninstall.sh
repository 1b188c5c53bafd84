#!/bin/sh
# Removes what the per-user installer put in place: the program folder, the link, the
# desktop entry, icons and metainfo, and the start-with-the-session entry. The player's data
# folder stays unless --remove-data is given. /S: no messages. While the launcher runs it
# waits for it (at most 30 s, as the installer does); if it does not end, nothing is removed
# and the exit status is 3.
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

# Processes running the installed program.
running_installed() {
    for link in /proc/[0-9]*/exe; do
        target=$(readlink "$link" 2>/dev/null) || continue
        [ "$target" = "$lib/zemrath" ] && return 0
    done
    return 1
}
tenths() { date +%s%1N; }
deadline=$(( $(tenths) + ${ZEM_SETUP_WAIT_TENTHS:-300} ))
while running_installed; do
    if [ "$(tenths)" -ge "$deadline" ]; then
        printf 'Zemrath uninstall: close Zemrath first; nothing was removed\n' >&2
        exit 3
    fi
    sleep 0.1
done

# The uninstall report goes first, while the program is still there to send it; waited for at
# most 30 s (ZEM_SETUP_REPORT_SECONDS, for tests).
if [ -x "$lib/zemrath" ]; then
    timeout -k 5 "${ZEM_SETUP_REPORT_SECONDS:-30}" "$lib/zemrath" /uninstallsucc </dev/null >/dev/null 2>&1 || true
fi

# The program first: the entries that point to it go only once it is gone.
rm -rf "$lib"
if [ -e "$lib" ]; then
    printf 'Zemrath uninstall: %s could not be removed; the entries are kept\n' "$lib" >&2
    exit 1
fi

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
[ "$silent" = 1 ] || printf 'Zemrath is uninstalled.\n'
exit 0
