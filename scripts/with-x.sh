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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
    display=$(tr -d '[:space:]' <"$runtime/display" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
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
