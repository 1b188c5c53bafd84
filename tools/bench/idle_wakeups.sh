#!/usr/bin/env bash
# Idle wake-ups of a running launcher, thread by thread: voluntary context switches counted by
# the kernel over a quiet interval, per second. The toolkit's and the browser's own threads
# are listed too, so that the launcher's own (the main thread and its workers) can be told
# apart from them.
#   tools/bench/idle_wakeups.sh LAUNCHER [settle-seconds=5] [interval-seconds=30]
set -euo pipefail
launcher=$1 settle=${2:-5} interval=${3:-30}
data=$(mktemp -d)
XDG_DATA_HOME=$data/d XDG_CONFIG_HOME=$data/c XDG_CACHE_HOME=$data/k "$launcher" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$data"' EXIT
sleep "$settle"
declare -A before
for t in /proc/$pid/task/*; do
    before[${t##*/}]=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")
done
sleep "$interval"
total=0
printf '%-8s %-18s %10s\n' tid name wakeups/s
for t in /proc/$pid/task/*; do
    tid=${t##*/}
    [ -n "${before[$tid]:-}" ] || continue
    now=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")
    rate=$(awk -v a="${before[$tid]}" -v b="$now" -v s="$interval" 'BEGIN {printf "%.2f", (b - a) / s}')
    printf '%-8s %-18s %10s\n' "$tid" "$(cat "$t/comm")" "$rate"
done
