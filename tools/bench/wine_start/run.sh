#!/usr/bin/env bash
# run.sh LINUX-BUILD WINDOWS-BUILD [runs]: the Windows start benchmark under the project's
# Wine prefix, with a warm wine server, on the current DISPLAY (or a private Xvfb). The demo
# platform serves on the port the Windows build was configured with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/lib/common.sh"
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
runs=${3:-7}
port=$(sed -n 's/^ZEM_DEMO_PORT:STRING=//p' "$windows/CMakeCache.txt")
[ -n "${DISPLAY:-}" ] || zem_ensure_display "$ZEM_BUILD"
zem_warm_wine
exec "$linux/tools/bench/wine_start/bench_wine_start" "$windows/app/Zemrath-scripted.exe" \
    "$windows/tools/bench/wine_start/bench_trivial_window.exe" "$linux/tools/demo-platform/demo-platform" "$port" "$runs"
