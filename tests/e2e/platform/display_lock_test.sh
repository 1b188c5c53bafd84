#!/usr/bin/env bash
# A build tree's display keeps its number and its socket file when an X server that picks its
# number by lock files (as a compositor's Xwayland does) starts in a private network and asks
# for the same number; and its lock goes with it.
#   display_lock_test.sh [XML]   XML: where to write the cases' report in GoogleTest's format
set -u
xml=${1:-}
source "$(dirname "$0")/../../../scripts/lib/common.sh"
if ! unshare -rn true 2>/dev/null; then
    echo "no private network on this system"
    [ -z "$xml" ] || printf '<testsuites tests="1" failures="0" errors="0" disabled="0"><testsuite name="DisplayLock"><testcase name="all"><skipped/></testcase></testsuite></testsuites>\n' >"$xml"
    exit 77
fi
dir=$(mktemp -d)
trap 'zem_stop_xvfb "$dir"; rm -rf "$dir"' EXIT
failed=0 cases=()
check() {
    if eval "$2"; then
        cases+=("<testcase name=\"$1\"/>")
    else
        echo "FAILED: $1"
        cases+=("<testcase name=\"$1\"><failure message=\"$1\"/></testcase>")
        failed=$((failed + 1))
    fi
}
report() {
    [ -n "$xml" ] || return 0
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo "<testsuites tests=\"${#cases[@]}\" failures=\"$failed\" errors=\"0\" disabled=\"0\">"
        echo "<testsuite name=\"DisplayLock\" tests=\"${#cases[@]}\" failures=\"$failed\">"
        printf '%s\n' "${cases[@]}"
        echo '</testsuite></testsuites>'
    } >"$xml"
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
report
[ "$failed" = 0 ]
