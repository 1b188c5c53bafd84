# The steps scripts/run takes on a machine without a display; each leaves a screenshot.
# Screen points follow from the launcher's fixed layout on the 1600 x 900 private display
# (without a panel the work area is the whole screen): the 1266 x 814 pair is centred in it, the
# page sits at (147, 147) inside it.

# zem_wait_for_window NAME SECONDS: waits until a visible window has that name.
zem_wait_for_window() {
    local name=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

zem_run_steps() {
    if ! zem_wait_for_window '^Zemrath$' 15; then
        shot 01-no-window
        zem_log "the launcher showed no window within 15 s"
        return 1
    fi
    sleep 3  # the login page renders
    shot 01-login
    # The page's start button: the launcher opens the game window with its address.
    local page_x=$(((1600 - 1266) / 2 + 147)) page_y=$(((900 - 814) / 2 + 147))
    xdotool mousemove $((page_x + 258)) $((page_y + 279)) click 1
    sleep 3
    shot 02-game
    # The game page's return link brings the login window back.
    xdotool mousemove $(((1600 - 632) / 2 + 94)) $((27 + 225)) click 1
    sleep 3
    shot 03-back-to-login
    # The QQ link opens the QQ login window; authorising there signs in and enters the game.
    xdotool mousemove $((page_x + 228)) $((page_y + 318)) click 1
    sleep 3
    shot 04-qq-login
    local qq_x=$(((1600 - 800) / 2 + 3)) qq_y=$(((900 - 500) / 2 + 27))
    xdotool mousemove $((qq_x + (794 - 632) / 2 + 100)) $((qq_y + 191)) click 1
    sleep 3
    shot 05-game-after-qq
}

# zem_run_scale2_login LAUNCHER ARGS...: starts the launcher at GDK_SCALE=2 on a 3200 x 1800
# display of its own, takes 06-login-2x once the login window shows, and ends both.
zem_run_scale2_login() {
    local fifo disp xvfb pid saved=$DISPLAY
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 7 -screen 0 3200x1800x24 -nolisten tcp -noreset 7>"$fifo" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    read -r disp <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$disp"
    GDK_SCALE=2 "$@" &
    pid=$!
    if zem_wait_for_window '^Zemrath$' 15; then
        sleep 3  # the login page renders
        shot 06-login-2x
    else
        zem_log "the launcher showed no window at scale 2 within 15 s"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
    export DISPLAY=$saved
}
