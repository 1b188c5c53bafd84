# Shared by the project's scripts: paths, a private X display and the Wine environment.
ZEM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZEM_BUILD=${ZEM_BUILD:-$ZEM_ROOT/build}
export WINEPREFIX=${ZEM_WINEPREFIX:-$ZEM_BUILD/wine-prefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko and no Mono: the launcher brings its own policy and Wine must not try to download.
# No menu builder: the installer's shortcuts stay in the prefix instead of the home folder.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml=;winemenubuilder.exe="}

source "$ZEM_ROOT/scripts/lib/x_display_lock.sh"

zem_log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# zem_ensure_display DIR: exports DISPLAY for a private Xvfb that lives as long as DIR's
# state file says; started once and shared by every test run of the build tree.
zem_ensure_display() {
    local dir=$1 state=$1/xvfb.state
    mkdir -p "$dir"
    exec 9>"$dir/xvfb.lock"
    flock 9
    if [ -f "$state" ]; then
        local pid disp
        read -r pid disp <"$state"
        # Suites in a private network reach the display through its socket file only (the
        # abstract socket is the machine's network's); a display that lost it is started anew.
        if kill -0 "$pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$disp" ]; then
            zem_lock_display "$pid" "$disp"
            export DISPLAY=":$disp"
            flock -u 9
            return 0
        fi
        # Ours only: the number may since belong to another program.
        if grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            zem_unlock_display "$pid" "$disp"
        fi
    fi
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    setsid Xvfb -displayfd 7 -screen 0 1600x900x24 -nolisten tcp -noreset 7>"$fifo" >/dev/null 2>&1 </dev/null &
    local pid=$!
    local disp
    read -r disp <"$fifo"
    rm -f "$fifo"
    echo "$pid $disp" >"$state"
    zem_lock_display "$pid" "$disp"
    export DISPLAY=":$disp"
    flock -u 9
}

# zem_stop_xvfb DIR: ends the private Xvfb that zem_ensure_display started for DIR, if any.
zem_stop_xvfb() {
    local state=$1/xvfb.state
    if [ -f "$state" ]; then
        local pid disp
        read -r pid disp <"$state"
        kill "$pid" 2>/dev/null || true
        zem_unlock_display "$pid" "$disp"
        rm -f "$state"
    fi
}

# zem_stop_display DIR: ends the private Xvfb and the Wine server of the build tree.
zem_stop_display() {
    zem_stop_xvfb "$1"
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
}

# zem_warm_wine: a persistent wine server with the prefix's services already running, started
# with no inherited output (else ctest would wait on the pipes those long-lived processes hold).
zem_warm_wine() {
    exec 8>"$WINEPREFIX/.warm.lock"
    flock 8
    local state=$WINEPREFIX/.warm.pid pid=
    [ -f "$state" ] && read -r pid <"$state"
    if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null || ! grep -q wineserver "/proc/$pid/cmdline" 2>/dev/null; then
        setsid wineserver -p </dev/null >/dev/null 2>&1
        setsid wine cmd /c exit </dev/null >/dev/null 2>&1
        pgrep -n -f 'wineserver' >"$state" || true
    fi
    flock -u 8
    exec 8>&-
}
