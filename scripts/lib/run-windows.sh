# scripts/run windows: the Windows build under Wine on a private display against the demo
# platform. Wine has no HTML engine here, so it is the test build Zemrath-scripted.exe, whose
# views fetch each page over the wire and show its title and address instead of rendering it;
# the steps below play the player's clicks on pages through its control folder (see
# browser/engine_wire_scripted_win32.cpp) and take a screenshot of each window.

# zem_wait_for_event TEXT SECONDS: waits until the scripted engine has logged a line with TEXT.
zem_wait_for_event() {
    local text=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -qF -- "$text" "$engine/events.log" 2>/dev/null && return 0
        sleep 0.1
    done
    zem_log "the launcher did not get to: $text"
    return 1
}

# zem_engine_command LINE: hands one line to the scripted engine and waits until it is taken.
zem_engine_command() {
    printf '%s\n' "$1" >"$engine/command.tmp"
    mv "$engine/command.tmp" "$engine/command.txt"
    local i
    for ((i = 0; i < 100; i++)); do
        [ -e "$engine/command.txt" ] || return 0
        sleep 0.1
    done
    zem_log "no page took: $1"
    return 1
}

zem_run_windows() {
    cmake --preset linux >/dev/null
    cmake --build --preset linux -j "${ZEM_JOBS:-$(nproc)}" --target demo-platform >/dev/null
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "${ZEM_JOBS:-$(nproc)}" --target Zemrath-scripted >/dev/null
    local port
    port=$(sed -n 's/^ZEM_DEMO_PORT:STRING=//p' "$ZEM_BUILD/windows/CMakeCache.txt")
    out="$ZEM_ROOT/out"
    engine="$out/windows-engine"
    rm -rf "$engine"
    mkdir -p "$out/screenshots" "$engine"
    rm -f "$out"/screenshots/windows-*.png
    "$ZEM_BUILD/linux/tools/demo-platform/demo-platform" --port "$port" --request-log "$out/windows-requests.log" \
        >"$out/demo-platform.port" &
    demo=$!
    cleanup() {
        [ -n "${launcher:-}" ] && kill "$launcher" 2>/dev/null
        kill "$demo" 2>/dev/null || true
        # Only the private display: the Wine server of the build's prefix may serve a test run.
        local pid disp
        if [ -f "$out/xvfb.state" ]; then
            read -r pid disp <"$out/xvfb.state"
            kill "$pid" 2>/dev/null || true
            rm -f "$out/xvfb.state"
        fi
    }
    trap cleanup EXIT
    for _ in $(seq 50); do [ -s "$out/demo-platform.port" ] && break; sleep 0.1; done
    [ "$(cat "$out/demo-platform.port")" = "$port" ] || { zem_log "port $port is taken"; return 1; }
    # A private display of its own, whatever the caller has (each Wine process draws on its own
    # DISPLAY).
    unset DISPLAY
    zem_ensure_display "$out"
    [ -f "$WINEPREFIX/.zem-ready" ] || "$ZEM_ROOT/scripts/setup" --wine-only >&2
    zem_warm_wine
    shot() { import -window root "$out/screenshots/windows-$1.png" && zem_log "screenshot: out/screenshots/windows-$1.png"; }

    ZEM_SCRIPTED_ENGINE_DIR="Z:$(echo "$engine" | tr / '\\')" wine "$ZEM_BUILD/windows/app/Zemrath-scripted.exe" \
        >"$out/windows-launcher.log" 2>&1 &
    launcher=$!
    zem_wait_for_event "document-complete http://127.0.0.1:$port/zem/wd/index.html" 60 || return 1
    sleep 3  # the pair is shown and painted
    shot 01-login
    zem_engine_command "index.html go /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1"
    zem_wait_for_event "document-complete http://127.0.0.1:$port/zem/wd/start.html" 20 || return 1
    sleep 1
    shot 02-game
    zem_engine_command "start.html click back"
    sleep 2
    zem_engine_command "index.html open /qqconn/oauth/redirect_to_login.php"
    zem_wait_for_event "document-complete http://127.0.0.1:$port/qqconn/oauth/redirect_to_login.php" 20 || return 1
    sleep 1
    shot 03-qq-login
    zem_engine_command "redirect_to_login click authorise"
    zem_wait_for_event "document-complete http://127.0.0.1:$port/login?go=qq" 20 || return 1
    zem_engine_command "/login?go=qq go /zem/wd/start.html?wd_username=qq_player&wd_server=s1&wd_entergame=1"
    zem_wait_for_event "document-complete http://127.0.0.1:$port/zem/wd/start.html?wd_username=qq_player" 20 || return 1
    sleep 1
    # The game window covers the screen; its close button is the top-right corner.
    xdotool mousemove 1594 6 click 1
    sleep 2
    shot 04-exit-question
}
