#!/usr/bin/env bash
# Runs a command on an X display of its own under a window manager with a session bus, and
# ends both afterwards. The desktop suites need a manager and a tray they can start and stop;
# the other suites keep the build's bare display, where no manager runs.
#   [ZEM_WINDOW_MANAGER=openbox|mutter-x11|mutter-wayland|weston|weston-wayland-only]
#   [ZEM_WM_TOP_MARGIN=N] [ZEM_SCREEN_SIZE=WxH] [ZEM_WESTON_SCALE=1|2]
#   with_window_manager.sh COMMAND [ARGS...]
# The screen is 1600x900 unless ZEM_SCREEN_SIZE says otherwise.
# openbox (the default) and mutter-x11 manage the private Xvfb itself. mutter-wayland and
# weston run a nested Wayland session in a window covering the Xvfb, with its Xwayland: the
# command's DISPLAY is then Xwayland (where the launcher's windows are), and
# ZEM_SCREEN_DISPLAY the Xvfb, where the screen is seen and the mouse and keyboard are driven
# (through the compositor, as a player's input goes). weston-wayland-only is weston without
# Xwayland: the command gets WAYLAND_DISPLAY and no DISPLAY at all.
set -uo pipefail

manager=${ZEM_WINDOW_MANAGER:-openbox}
work=$(mktemp -d)
fifo="$work/display"
mkfifo "$fifo"
# In a private network (../common/in-private-network) the display listens on the abstract
# socket only, which is the namespace's own: a socket file would be in the machine's shared
# /tmp/.X11-unix, where it could take or remove another display's.
listen=(-nolisten tcp)
[ "${ZEM_PRIVATE_NETWORK:-}" = 1 ] && listen+=(-nolisten unix)
# Weston's window covers the top 1600 x 900 of a taller screen: its X backend follows the
# pointer only after the pointer has entered its window, from the strip below.
screen=${ZEM_SCREEN_SIZE:-1600x900}x24
# ZEM_WESTON_SCALE=2 gives weston's output a scale of 2 (its window, and the strip, twice as
# large in each direction).
weston_scale=${ZEM_WESTON_SCALE:-1}
case "$manager" in weston*) screen=$((1600 * weston_scale))x$((940 * weston_scale))x24 ;; esac
Xvfb -displayfd 7 -screen 0 "$screen" "${listen[@]}" 7>"$fifo" >/dev/null 2>&1 </dev/null &
xvfb=$!
read -r disp <"$fifo"
# On the machine's network the display's socket file is shared: a lock keeps a compositor's
# Xwayland from taking its number.
source "$(dirname "$0")/../../../scripts/lib/x_display_lock.sh"
[ "${ZEM_PRIVATE_NETWORK:-}" = 1 ] || zem_lock_display "$xvfb" "$disp"
export DISPLAY=":$disp"
export ZEM_SCREEN_DISPLAY=":$disp"
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    zem_unlock_display "$xvfb" "$disp"
    rm -rf "$work"
}
trap cleanup EXIT

# Until the manager announces itself on the display (up to 10 s).
wait_for_manager() {
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    echo "the window manager ($manager) did not start" >&2
    cat "$work/wm.log" >&2
    exit 1
}

# The manager's stock settings (Alt+F4 closes, focus follows clicks), not the user's; with
# ZEM_WM_TOP_MARGIN (pixels, openbox) it keeps that much of the top out of the work area, as a
# panel there would.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
if [ -n "${ZEM_WM_TOP_MARGIN:-}" ]; then
    mkdir -p "$work/config/openbox"
    sed '/<margins>/,/<\/margins>/s|<top>0</top>|<top>'"$ZEM_WM_TOP_MARGIN"'</top>|' /etc/xdg/openbox/rc.xml \
        >"$work/config/openbox/rc.xml"
fi
if [ "$manager" != openbox ]; then
    # Mutter keeps its settings in GSettings (the schemas' defaults, in memory here) and its
    # sockets in the runtime folder.
    export GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR="$work/runtime"
fi
case "$manager" in
    openbox)
        XDG_CONFIG_HOME="$work/config" openbox >"$work/wm.log" 2>&1 </dev/null &
        wm=$!
        wait_for_manager
        dbus-run-session -- "$@"
        ;;
    mutter-x11)
        # Mutter needs its session bus from the start; the command shares it.
        dbus-run-session -- bash -c '
            log=$1 pidfile=$2
            shift 2
            mutter --x11 --replace --sm-disable >"$log" 2>&1 </dev/null &
            echo $! >"$pidfile"
            for _ in $(seq 100); do
                xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
                sleep 0.1
            done
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || { cat "$log" >&2; exit 1; }
            "$@"
            status=$?
            kill "$(cat "$pidfile")" 2>/dev/null
            exit $status' with-mutter "$work/wm.log" "$work/wm.pid" "$@"
        ;;
    mutter-wayland)
        MUTTER_DEBUG_DUMMY_MODE_SPECS=1600x900 dbus-run-session -- bash -c '
            log=$1 pidfile=$2
            shift 2
            mutter --nested --wayland --wayland-display=zem-wayland --sm-disable >"$log" 2>&1 </dev/null &
            echo $! >"$pidfile"
            for _ in $(seq 150); do
                x=$(sed -n "s/.*Using public X11 display \(:[0-9]*\).*/\1/p" "'"$work"'/wm.log" | head -n1)
                [ -n "$x" ] && [ -S "$XDG_RUNTIME_DIR/zem-wayland" ] && break
                sleep 0.1
            done
            [ -n "$x" ] || { cat "'"$work"'/wm.log" >&2; exit 1; }
            export DISPLAY=$x WAYLAND_DISPLAY=zem-wayland
            export XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
            for _ in $(seq 150); do
                xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
                sleep 0.1
            done
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || { cat "'"$work"'/wm.log" >&2; exit 1; }
            "$@"
            status=$?
            kill "$(cat "$pidfile")" 2>/dev/null
            exit $status' with-mutter "$work/wm.log" "$work/wm.pid" "$@"
        ;;
    weston | weston-wayland-only)
        # No panel (the whole output is the work area, as the suites expect), a background
        # bright enough to tell a blended shadow from black, no on-screen keyboard, and no
        # animations (a closed window fading out would still be seen).
        printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'panel-position=none' \
            'background-color=0xff3c6e9a' 'animation=none' 'close-animation=none' \
            'startup-animation=none' 'focus-animation=none' \
            '[input-method]' 'path=/bin/true' >"$work/weston.ini"
        xwayland=(--xwayland)
        [ "$manager" = weston-wayland-only ] && xwayland=()
        weston --backend=x11-backend.so --width=1600 --height=900 --scale="$weston_scale" --use-pixman \
            --socket=zem-weston --config="$work/weston.ini" "${xwayland[@]}" \
            >"$work/wm.log" 2>&1 </dev/null &
        wm=$!
        ready() {
            [ -S "$XDG_RUNTIME_DIR/zem-weston" ] || return 1
            [ "$manager" = weston-wayland-only ] || grep -q 'xserver listening on display' "$work/wm.log"
        }
        for _ in $(seq 150); do
            ready && break
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        ready || { cat "$work/wm.log" >&2; exit 1; }
        xdotool mousemove $((800 * weston_scale)) $((930 * weston_scale)) sleep 0.2 \
            mousemove $((800 * weston_scale)) $((450 * weston_scale))
        # A weston session names no desktop.
        export WAYLAND_DISPLAY=zem-weston
        unset XDG_CURRENT_DESKTOP
        if [ "$manager" = weston ]; then
            # Weston starts its Xwayland, and its X window manager, for the first X client.
            DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/wm.log" | head -n1)
            export DISPLAY
            wait_for_manager
        else
            unset DISPLAY
        fi
        dbus-run-session -- "$@"
        ;;
    *)
        echo "unknown window manager: $manager" >&2
        exit 2
        ;;
esac
