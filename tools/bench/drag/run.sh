#!/usr/bin/env bash
# The drag benchmark on two displays of its own, wide enough for the drag from the centred
# pair (steps x 2 px free on each side of it): one without a window manager, one under openbox.
#   tools/bench/drag/run.sh BUILD-DIR DEMO-PORT [rounds=5] [steps=500]
set -uo pipefail
build=$(cd "$1" && pwd) port=$2 rounds=${3:-5} steps=${4:-500}
bench=$build/tools/bench/drag/bench_drag
source "$(dirname "$0")/../../../scripts/lib/x_display_lock.sh"
width=$((1266 + steps * 4 + 200))

# Runs the bench on a fresh Xvfb; with "wm", openbox manages the display first.
on_display() {
    local work fifo xvfb wm= disp
    work=$(mktemp -d)
    fifo=$work/display
    mkfifo "$fifo"
    Xvfb -displayfd 7 -screen 0 "${width}x1100x24" -nolisten tcp 7>"$fifo" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    read -r disp <"$fifo"
    zem_lock_display "$xvfb" "$disp"
    if [ "$1" = wm ]; then
        mkdir -p "$work/config"
        DISPLAY=":$disp" XDG_CONFIG_HOME="$work/config" openbox >"$work/openbox.log" 2>&1 </dev/null &
        wm=$!
        for _ in $(seq 100); do
            DISPLAY=":$disp" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.1
        done
    fi
    DISPLAY=":$disp" NO_AT_BRIDGE=1 "$bench" "$build/app/zemrath" "$build/tools/demo-platform/demo-platform" "$port" "$rounds" "$steps"
    local rc=$?
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    zem_unlock_display "$xvfb" "$disp"
    rm -rf "$work"
    return $rc
}

echo "-- without a window manager (load: $(uptime | sed 's/.*load average: //'))"
on_display bare
echo "-- under openbox (load: $(uptime | sed 's/.*load average: //'))"
on_display wm
