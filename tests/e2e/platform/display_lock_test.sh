#!/usr/bin/env bash
# A build tree's display keeps its number and its socket file when an X server that picks its
# number by lock files (as a compositor's Xwayland does) starts in a private network and asks
# for the same number; and its lock goes with it.
set -u
source "$(dirname "$0")/../../../scripts/lib/common.sh"
if ! unshare -rn true 2>/dev/null; then
    echo "no private network on this system"
    exit 77
fi
dir=$(mktemp -d)
trap 'zem_stop_xvfb "$dir"; rm -rf "$dir"' EXIT
failed=0
check() {
    if ! eval "$2"; then
        echo "FAILED: $1"
        failed=1
    fi
}

zem_ensure_display "$dir"
disp=${DISPLAY#:}
read -r pid _ <"$dir/xvfb.state"
sock=/tmp/.X11-unix/X$disp
before=$(stat -c %i "$sock")
check "the display's lock names its server" '[ "$(tr -d " " </tmp/.X$disp-lock)" = "$pid" ]'

# Within the time limit an X server that took the number would still be running (124).
unshare -rn timeout 5 Xvfb ":$disp" -nolisten tcp >"$dir/other.log" 2>&1
rc=$?
check "the other server is refused the number (exit $rc)" '[ "$rc" != 124 ]'
check "the socket file is the display's own" '[ -S "$sock" ] && [ "$(stat -c %i "$sock")" = "$before" ]'
check "a private network still reaches the display" 'unshare -rn xdpyinfo -display ":$disp" >/dev/null 2>&1'

zem_stop_xvfb "$dir"
check "the lock goes with the display" '[ ! -e /tmp/.X$disp-lock ]'
exit $failed
