#!/usr/bin/env bash
# Every benchmark, one after the other, on the display in DISPLAY (a private Xvfb without a
# window manager is what the figures in the notes were taken on); the drag runs on displays
# of its own, without and with a window manager. Each section names the load it ran under.
#   tools/bench/run-all.sh BUILD-DIR DEMO-PORT [pairs=7] [WINDOWS-BUILD-DIR]
# With a Windows build, its start under Wine is measured too.
set -euo pipefail
build=$(cd "$1" && pwd) port=$2 pairs=${3:-7} windows=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
b=$build/tools/bench
load() { echo "   (load: $(uptime | sed 's/.*load average: //'))"; }
echo "== start"; load
"$b/start/bench_start" "$build/app/zemrath" "$b/start/bench_bare_view" "$build/tools/demo-platform/demo-platform" "$port" "$pairs"
if [ -n "$windows" ]; then
    echo "== start under Wine"; load
    "$here/wine_start/run.sh" "$build" "$windows" "$pairs"
fi
echo "== memory during the game"; load
"$b/game/bench_game_memory" "$build/app/zemrath" "$b/start/bench_bare_view" "$build/tools/demo-platform/demo-platform" "$port" "$pairs"
echo "== game window frame rate"; load
"$b/game/bench_game_fps" "$build/app/zemrath" "$b/start/bench_bare_view" "$build/tools/demo-platform/demo-platform" "$port" 3 8
echo "== drag of the login pair"; load
"$here/drag/run.sh" "$build" "$port" 5 500
echo "== download"; load
"$b/net/bench_net_download" 200 7
echo "== repaint"; load
"$b/subset_repaint_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_color=false
echo "== first report's facts"; load
"$b/telemetry/telemetry_bench" 11 300
echo "== idle wake-ups"; load
"$build/tools/demo-platform/demo-platform" --port "$port" >/dev/null 2>&1 &
demo=$!
trap 'kill $demo 2>/dev/null || true' EXIT
sleep 1
"$here/idle_wakeups.sh" "$build/app/zemrath" 5 30 | awk 'NR == 1 || $2 == "zemrath" || $2 ~ /^zem/'
