#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb 1280x1024x24) with a window manager, and stops both
# afterwards, whatever the command's outcome:
#
#   QOR_WM=openbox|xfwm4|kwin_x11 bash scripts/with-x.sh COMMAND [ARGUMENT...]
#
# The window manager is openbox unless QOR_WM names another; the command finds the name in QOR_WM.
# The command starts once the window manager manages the screen.
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
xvfb_pid= wm_pid= bus_pid=
wm_settings=()
# Each is stopped whatever the one before it says: kwin_x11 ends on the signal with a failure
# status, which under `set -e` would otherwise end the clean-up there and leave the rest running.
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    wait "$1" 2>/dev/null || true
}
cleanup() {
    stop "$wm_pid"
    stop "$bus_pid"
    stop "$xvfb_pid"
    rm -rf "$runtime"
}
trap cleanup EXIT

wm=${QOR_WM:-openbox}
case $wm in
    openbox) wm_command=(openbox --sm-disable) ;;
    # Without a desktop session: no session manager, and no compositor, which Xvfb cannot
    # accelerate and which would put its own delay between a window's drawing and the screen.
    xfwm4) wm_command=(xfwm4 --compositor=off --sm-client-disable) ;;
    # KDE's window manager as its X11 session runs it, but without compositing, for the same
    # reason, and on the Qt platform of its own that it needs whatever the command's is. Its
    # settings (which it writes as it starts) go to a folder of this run, and so do those of the
    # shortcut service that it starts on the bus: the user's own could give it another decoration
    # or placement, and are left as they are.
    kwin_x11)
        wm_command=(env QT_QPA_PLATFORM=xcb KWIN_COMPOSE=N kwin_x11)
        wm_settings=(XDG_CONFIG_HOME="$runtime/kwin-config")
        ;;
    *)
        echo "QOR_WM: unknown window manager \"$wm\" (openbox, xfwm4 or kwin_x11)" >&2
        exit 2
        ;;
esac
export QOR_WM=$wm

# The display number must be free outside this machine's /tmp as well: a root (as
# scripts/test-in-root.sh makes) has a /tmp of its own, where the lock files and socket files of
# the machine's X servers do not show, but shares the machine's abstract socket names, and an X
# client tries the abstract name @/tmp/.X11-unix/X<n> before the socket file. Left to choose
# (-displayfd alone), an X server that does not bind the abstract name would take the number of
# one of the machine's servers, and the window manager and the command would reach that one.
taken() {
    [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] || [ -n "$(abstract_listeners "$1")" ]
}
# The inodes of the listening sockets bound to display $1's abstract name.
abstract_listeners() {
    awk -v name="@/tmp/.X11-unix/X$1" '$8 == name && $4 == "00010000" { print $7 }' /proc/net/unix
}
# Whether every listener on display $1's abstract name is a socket of process $2.
abstract_name_ours() {
    local inode
    for inode in $(abstract_listeners "$1"); do
        find "/proc/$2/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . || return 1
    done
}
display= tries=0
for number in $(seq 0 999); do
    taken "$number" && continue
    # An Xvfb that fails on every number (missing, or broken) is not tried a thousand times.
    tries=$((tries + 1))
    [ "$tries" -le 10 ] || break
    # Another run may take the number first: the server then ends, and the next number is tried.
    : >"$runtime/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" \
        >"$runtime/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        display=$(tr -d '[:space:]' <"$runtime/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$display" ] && abstract_name_ours "$display" "$xvfb_pid"; then
        break
    fi
    stop "$xvfb_pid"
    xvfb_pid= display=
done
if [ -z "$display" ]; then
    echo "Xvfb did not start on a free display:" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
unset WAYLAND_DISPLAY
# The server may name its display before it takes connections: a window manager started then
# finds no display and ends.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break
    sleep 0.1
done

# The window manager's own D-Bus session, which its settings service (xfwm4's) is started on and
# ends with; the accessibility bus is left to the tests that want one.
env "${wm_settings[@]}" dbus-daemon --session --nofork --print-address 3 3>"$runtime/bus" \
    >/dev/null 2>&1 &
bus_pid=$!
bus=
for _ in $(seq 100); do
    bus=$(head -n 1 "$runtime/bus" 2>/dev/null || true)
    [ -n "$bus" ] && break
    sleep 0.1
done
env "${wm_settings[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" NO_AT_BRIDGE=1 "${wm_command[@]}" \
    >"$runtime/wm.log" 2>&1 &
wm_pid=$!
# A window manager announces itself with _NET_SUPPORTING_WM_CHECK once it manages the screen.
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do
    managing && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
if ! managing; then
    echo "$wm did not start:" >&2
    cat "$runtime/wm.log" >&2
    exit 1
fi

"$@"
