#!/usr/bin/env bash
# Every benchmark, one after the other, on the display in DISPLAY (a private Xvfb without a
# window manager is what the figures in the notes were taken on).
#   tools/bench/run-all.sh BUILD-DIR DEMO-PORT [pairs=7] [WINDOWS-BUILD-DIR]
# With a Windows build, its start under Wine is measured too.
set -euo pipefail
build=$(cd "$1" && pwd) port=$2 pairs=${3:-7} windows=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
b=$build/tools/bench
echo "== start"
"$b/start/bench_start" "$build/app/zemrath" "$b/start/bench_bare_view" "$build/tools/demo-platform/demo-platform" "$port" "$pairs"
if [ -n "$windows" ]; then
    echo "== start under Wine"
    "$here/wine_start/run.sh" "$build" "$windows" "$pairs"
fi
echo "== drag"
"$b/drag/bench_drag" 5 100
echo "== download"
"$b/net/bench_net_download" 200 7
echo "== repaint"
"$b/subset_repaint_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_color=false
echo "== first report's facts"
"$b/telemetry/telemetry_bench" 11 300
echo "== idle wake-ups"
"$build/tools/demo-platform/demo-platform" --port "$port" >/dev/null 2>&1 &
demo=$!
trap 'kill $demo 2>/dev/null || true' EXIT
sleep 1
"$here/idle_wakeups.sh" "$build/app/zemrath" 5 30 | awk 'NR == 1 || $2 == "zemrath" && $3 > 0'
