#!/usr/bin/env bash
# Runs a command inside a headless GNOME Shell session on Wayland, with XWayland for X programs
# such as QOR, and stops the session afterwards, whatever the command's outcome:
#
#   bash scripts/with-gnome-shell.sh COMMAND [ARGUMENT...]
#
# The shell runs on a virtual 1280x1024 monitor, on a private session bus and a private system
# bus, in a private runtime folder. The command starts once the shell serves, XWayland takes
# connections and the overview that the shell opens at start has closed; it finds DISPLAY,
# XAUTHORITY, WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP=GNOME and the session bus set. A shell that has
# not come that far within a minute of each step is ended and started again, up to three times.
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
system_pid= session_pid= shell_pid=
cleanup() {
    local pid
    # Services that the session bus started end when their bus goes away.
    for pid in $shell_pid $session_pid $system_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT

# Before the shell starts: what fails after is told, with the shell's log, by its start below.
fail() {
    echo "$1" >&2
    exit 1
}

# Reads the first line that a process writes to a file, once it has written it.
first_line() {
    local line=
    for _ in $(seq 100); do
        line=$(head -n 1 "$1" 2>/dev/null || true)
        [ -n "$line" ] && break
        sleep 0.1
    done
    echo "$line"
}

# The X server that XWayland runs makes its socket in this shared folder; as root, mutter refuses
# one that anybody else could have put there in place of the sticky, world-writable original.
if [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix
    chmod 1777 /tmp/.X11-unix
fi

# The shell looks up its seat on the system bus; an empty bus of its own lets it go on without
# one, and keeps it away from the machine's services.
cat >"$runtime/system.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$runtime/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$runtime/system.conf" --nofork --print-address 3 \
    3>"$runtime/system_bus" >/dev/null 2>&1 &
system_pid=$!
system_bus=$(first_line "$runtime/system_bus")
[ -n "$system_bus" ] || fail "the private system bus did not start"

dbus-daemon --session --nofork --print-address 3 3>"$runtime/session_bus" >/dev/null 2>&1 &
session_pid=$!
session_bus=$(first_line "$runtime/session_bus")
[ -n "$session_bus" ] || fail "the private session bus did not start"

export XDG_RUNTIME_DIR="$runtime"
export DBUS_SYSTEM_BUS_ADDRESS="$system_bus"
export DBUS_SESSION_BUS_ADDRESS="$session_bus"
export XDG_CURRENT_DESKTOP=GNOME
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

alive() { kill -0 "$shell_pid" 2>/dev/null; }
# The server names its display before it takes connections.
managing() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
overview() {
    timeout 5 gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties."$@"
}
# Runs a command until it succeeds, for at most a minute.
within_a_minute() {
    local deadline=$((SECONDS + 60))
    until "$@"; do
        alive && [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
overview_is() { overview Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q "$1"; }

# Starts the shell and returns once it serves, or fails with why it does not in `why`.
start_shell() {
    unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
    # The shell's settings stay in its memory: the user's own settings database is neither read
    # nor written. Without a sound server named, the shell's sound library forks one of its own
    # from the shell's threads, and that copy can hang on a lock that another thread held, with
    # the shell waiting on it: naming one that does not exist leaves the shell silent instead.
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 PULSE_SERVER="unix:$runtime/no-sound-server" \
        gnome-shell --headless --wayland --wayland-display=wayland-qor \
        --virtual-monitor 1280x1024 >"$runtime/shell.log" 2>&1 &
    shell_pid=$!
    # The shell takes its name on the session bus once its own start is over.
    timeout 60 gdbus wait --session --timeout 60 org.gnome.Shell || {
        why="gnome-shell did not start:"
        return 1
    }
    # XWayland is the shell's child; its command line names its display and its Xauthority file.
    local display= auth= xwayland words i
    xwayland_named() {
        xwayland=$(pgrep -P "$shell_pid" -x Xwayland || true)
        [ -n "$xwayland" ] || return 1
        read -r -a words < <(tr '\0' ' ' <"/proc/$xwayland/cmdline") || true
        for i in "${!words[@]}"; do
            case ${words[$i]} in
                :[0-9]*) display=${words[$i]} ;;
                -auth) auth=${words[$((i + 1))]} ;;
            esac
        done
        [ -n "$display" ]
    }
    within_a_minute xwayland_named || {
        why="XWayland did not start:"
        return 1
    }
    export DISPLAY="$display" XAUTHORITY="$auth" WAYLAND_DISPLAY=wayland-qor
    within_a_minute managing || {
        why="XWayland does not serve $DISPLAY:"
        return 1
    }
    # The shell opens its overview once its start animation runs; closed before that, it would
    # open again over the command's windows.
    within_a_minute overview_is true || true
    overview Set org.gnome.Shell OverviewActive '<false>' >/dev/null || true
    within_a_minute overview_is false || {
        why="the overview did not close:"
        return 1
    }
}

# Ends the shell and whatever it forked, a child that hangs before it executes included.
stop_shell() {
    [ -n "$shell_pid" ] || return 0
    pkill -KILL -P "$shell_pid" 2>/dev/null || true
    kill -KILL "$shell_pid" 2>/dev/null || true
    wait "$shell_pid" 2>/dev/null || true
    shell_pid=
}

# The shell starts its input method daemon from a fork whose child runs a callback of the shell's
# script engine before it executes anything; when another of the shell's threads held a type lock
# at that moment, the child hangs on it, and the shell with it, waiting for the child's report.
# Under load a start hangs at times (one start in six did not come up while the machine built): a
# new shell, after that one's log, gets a session.
for attempt in 1 2 3; do
    why=
    start_shell && break
    echo "with-gnome-shell: attempt $attempt: $why" >&2
    cat "$runtime/shell.log" >&2
    echo "the shell's children:" >&2
    ps -o pid,stat,etime,wchan:24,args --ppid "$shell_pid" >&2 || true
    stop_shell
    [ "$attempt" -lt 3 ] || exit 1
done

"$@"
