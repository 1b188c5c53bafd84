# The steps scripts/run takes on a machine without a display; each leaves a screenshot.
# They grow with the launcher: each step looks for what it needs and says when it is absent.
zem_run_steps() {
    sleep 3
    shot 01-start
    if ! xdotool search --name '^Zemrath$' >/dev/null 2>&1; then
        zem_log "the launcher shows no window yet; the screenshot shows the empty screen"
        return 0
    fi
}
