#!/bin/sh
# Installs the launcher for the current user from the folder this script was unpacked into:
#   ~/.local/lib/zemrath/        the program and its uninstaller
#   ~/.local/bin/zemrath         a link to the program
#   $XDG_DATA_HOME/applications, icons/hicolor, metainfo   desktop integration
# Arguments: /S installs silently (the launcher's self-update starts it so); after a silent
# install over an earlier one the launcher is started again, so the player is back at the
# login window. The player's data folder is never touched.
# Exit status: 0 installed, 3 the running launcher did not end in time (nothing changed; the
# self-update then leaves it running), anything else a failure after which the self-update
# starts the earlier launcher again.
set -eu

silent=0
for argument in "$@"; do
    case "$argument" in
        /S|/s|--silent) silent=1 ;;
    esac
done

here=$(cd "$(dirname "$0")" && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
lib=$HOME/.local/lib/zemrath
bin=$HOME/.local/bin

say() { [ "$silent" = 1 ] || printf '%s\n' "$*"; }
fail() { printf 'Zemrath setup: %s\n' "$*" >&2; exit 1; }
still_running() { printf 'Zemrath setup: %s\n' "$*" >&2; exit 3; }

# Runs the installed program in one of its report modes, waiting at most 30 s
# (ZEM_SETUP_REPORT_SECONDS, for tests) for it: a report that cannot get through must not
# hold the install.
report() {
    timeout -k 5 "${ZEM_SETUP_REPORT_SECONDS:-30}" "$lib/zemrath" "$1" </dev/null >/dev/null 2>&1 || true
}

# Processes running the installed program: an upgrade must not replace it under them.
running_installed() {
    for link in /proc/[0-9]*/exe; do
        target=$(readlink "$link" 2>/dev/null) || continue
        [ "$target" = "$lib/zemrath" ] && return 0
    done
    return 1
}

# The launcher that started this upgrade quits once the installer runs; wait for it, but
# not forever: after 30 s (ZEM_SETUP_WAIT_TENTHS tenths of a second, for tests) the install
# gives up and leaves every file as it was.
# The bound is kept by the clock: each look at the running processes takes time of its own.
tenths() { date +%s%1N; }
deadline=$(( $(tenths) + ${ZEM_SETUP_WAIT_TENTHS:-300} ))
while running_installed; do
    [ "$(tenths)" -lt "$deadline" ] || still_running "the launcher is still running; nothing was changed"
    sleep 0.1
done

upgrade=0
[ -x "$lib/zemrath" ] && upgrade=1

# The new program folder is assembled beside the old one and swapped in with two renames,
# so a failure on the way leaves the earlier install whole.
mkdir -p "$HOME/.local/lib" "$bin"
staging=$(mktemp -d "$HOME/.local/lib/.zemrath-new.XXXXXX")
trap 'rm -rf "$staging"' EXIT
cp "$here/zemrath" "$here/uninstall.sh" "$here/VERSION" "$staging/"
chmod 755 "$staging/zemrath" "$staging/uninstall.sh"
if [ -d "$lib" ]; then
    old="$lib.old.$$"
    mv "$lib" "$old"
    if ! mv "$staging" "$lib"; then
        mv "$old" "$lib"
        fail "could not put the new files in place; the earlier install is kept"
    fi
    rm -rf "$old"
else
    mv "$staging" "$lib"
fi
trap - EXIT
ln -sfn "$lib/zemrath" "$bin/zemrath"

# Desktop integration: the entry starts the installed program by its full path.
mkdir -p "$data_home/applications" "$data_home/metainfo"
# Exec= holds the path as one quoted argument: '"', '`', '$' and '\' escaped inside the quotes,
# then every backslash doubled once more for the entry's string syntax.
exec_path=$(printf '%s' "$lib/zemrath" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g')
{
    grep -v '^Exec=' "$here/share/zemrath.desktop"
    printf 'Exec="%s"\n' "$exec_path"
} >"$data_home/applications/zemrath.desktop"
cp "$here/share/net.zemrath.Zemrath.metainfo.xml" "$data_home/metainfo/"
for icon in "$here"/share/icons/hicolor/*/apps/zemrath.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    mkdir -p "$data_home/icons/hicolor/$size/apps"
    cp "$icon" "$data_home/icons/hicolor/$size/apps/zemrath.png"
done
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$data_home/applications" 2>/dev/null || true

say "Zemrath $(cat "$lib/VERSION") is installed in $lib"

# The launcher's texts and its pages are Chinese: without a font that has Chinese glyphs
# they show as boxes. The player is told which package brings one (also when silent).
if command -v fc-list >/dev/null 2>&1 && [ -z "$(fc-list :lang=zh family 2>/dev/null)" ]; then
    printf '%s\n' "Zemrath setup: no font with Chinese characters was found; install one, e.g. the package fonts-wqy-microhei (or fonts-noto-cjk): sudo apt install fonts-wqy-microhei" >&2
fi

# The install report; the launcher sends it and quits without a window.
report /setupsucc

# After a silent upgrade the player comes back to the login window.
if [ "$silent" = 1 ] && [ "$upgrade" = 1 ]; then
    setsid "$lib/zemrath" </dev/null >/dev/null 2>&1 &
fi
exit 0
