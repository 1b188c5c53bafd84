# Lock files for displays started with Xvfb -displayfd, sourced by the scripts that start one.
# Such a display is chosen by its sockets alone and leaves no /tmp/.X<n>-lock, yet the X
# servers that compositors start (Xwayland under mutter or weston) choose a number by that
# lock file and replace the socket file in /tmp/.X11-unix of a number they think free, then
# remove it on leaving. Suites in a private network reach a display only through that file,
# so without the lock they lose their display. The lock is written in the X server's format
# (the owner's pid in 10 columns) so that those servers see a live owner and pass the number by.

# zem_lock_display PID DISP: claims /tmp/.X<DISP>-lock for the server PID unless a live owner
# already holds it.
zem_lock_display() {
    local pid=$1 disp=$2 lock=/tmp/.X$2-lock owner
    if [ -f "$lock" ]; then
        read -r owner <"$lock" 2>/dev/null
        [ -n "$owner" ] && [ "$owner" != "$pid" ] && kill -0 "$owner" 2>/dev/null && return 0
    fi
    local tmp
    tmp=$(mktemp /tmp/.zem-lock.XXXXXX) || return 0
    printf '%10d\n' "$pid" >"$tmp"
    chmod 444 "$tmp"
    mv -f "$tmp" "$lock"
}

# zem_unlock_display PID DISP: removes the lock if it is still PID's.
zem_unlock_display() {
    local pid=$1 lock=/tmp/.X$2-lock owner
    [ -f "$lock" ] || return 0
    read -r owner <"$lock" 2>/dev/null
    [ "$owner" = "$pid" ] && rm -f "$lock"
    return 0
}
