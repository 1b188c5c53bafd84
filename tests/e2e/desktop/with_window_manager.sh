#!/usr/bin/env bash
# Runs a command on an X display of its own under a window manager (openbox) with a session
# bus, and ends both afterwards. The desktop suites need a manager and a tray they can start
# and stop; the other suites keep the build's bare display, where no manager runs.
#   [ZEM_WM_TOP_MARGIN=N] with_window_manager.sh COMMAND [ARGS...]
set -uo pipefail

work=$(mktemp -d)
fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 7 -screen 0 1600x900x24 -nolisten tcp 7>"$fifo" >/dev/null 2>&1 </dev/null &
xvfb=$!
read -r disp <"$fifo"
export DISPLAY=":$disp"
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The manager's stock settings (Alt+F4 closes, focus follows clicks), not the user's; with
# ZEM_WM_TOP_MARGIN (pixels) it keeps that much of the top out of the work area, as a panel
# there would.
mkdir -p "$work/config"
if [ -n "${ZEM_WM_TOP_MARGIN:-}" ]; then
    mkdir -p "$work/config/openbox"
    sed '/<margins>/,/<\/margins>/s|<top>0</top>|<top>'"$ZEM_WM_TOP_MARGIN"'</top>|' /etc/xdg/openbox/rc.xml \
        >"$work/config/openbox/rc.xml"
fi
XDG_CONFIG_HOME="$work/config" openbox >"$work/openbox.log" 2>&1 </dev/null &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "the window manager did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi
dbus-run-session -- "$@"
