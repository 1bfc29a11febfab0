#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a headless Wayland session of its own, as the user running this script
# (not root: sway refuses it): a private session bus, the compositor (sway, kwin or gnome) on one
# 1280×800 output, PipeWire and the desktop portal; then ends every process of the session.
# usage: session.sh sway|kwin|gnome WORKDIR COMMAND...   (exits with the command's status)
# The command sees the session's environment, and LAB_COMPOSITOR and LAB_DIR (WORKDIR).
set -uo pipefail
compositor=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

export XDG_RUNTIME_DIR=$work/xdg HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 0700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY
log=$work/logs
mkdir -p "$log"

# Every process of the session, found by its runtime folder, and ended by its id.
stop_session() {
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$pid" = "$$" ] && continue
        if { tr '\0' '\n' < "/proc/$pid/environ"; } 2> /dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
            kill "$pid" 2>/dev/null
        fi
    done
    return 0
}
trap stop_session EXIT

dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --fork --print-pid > "$log/dbus.pid"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus

wait_for_socket() {
    local i
    for i in $(seq 150); do
        [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0
        sleep 0.2
    done
    echo "session.sh: $compositor did not start" >&2
    tail -30 "$log/$compositor.log" >&2
    exit 1
}

case $compositor in
sway)
    export XDG_CURRENT_DESKTOP=sway WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1
    setsid sway -c "$here/sway.config" > "$log/sway.log" 2>&1 < /dev/null &
    wait_for_socket wayland-1
    export WAYLAND_DISPLAY=wayland-1
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
    export SWAYSOCK
    ;;
kwin)
    # KWin's colour picker and screenshots need OpenGL (llvmpipe); test clients may use its fake
    # input and screenshot interfaces without desktop-file grants. kwin_wayland carries a file
    # capability that an unprivileged exec may be refused: a plain copy runs.
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 KWIN_COMPOSE=O2 \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    setsid "$work/kwin_wayland" --virtual --width 1280 --height 800 --no-lockscreen \
        --socket wayland-kwin > "$log/kwin.log" 2>&1 < /dev/null &
    wait_for_socket wayland-kwin
    export WAYLAND_DISPLAY=wayland-kwin
    ;;
gnome)
    # GNOME Shell asks logind on the system bus: a private one with a stand-in logind.
    export XDG_CURRENT_DESKTOP=GNOME DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system_bus
    dbus-daemon --session --address="$DBUS_SYSTEM_BUS_ADDRESS" --fork --print-pid > "$log/sysbus.pid"
    setsid python3 -m dbusmock --system --template logind > "$log/logind.log" 2>&1 < /dev/null &
    sleep 1
    setsid gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 \
        --wayland-display wayland-gnome > "$log/gnome.log" 2>&1 < /dev/null &
    wait_for_socket wayland-gnome
    export WAYLAND_DISPLAY=wayland-gnome
    ;;
*)
    echo "usage: session.sh sway|kwin|gnome WORKDIR COMMAND..." >&2
    exit 2
    ;;
esac

# The wlroots portal exits at start without PipeWire.
setsid pipewire > "$log/pipewire.log" 2>&1 < /dev/null &
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR \
    XDG_SESSION_TYPE HOME XDG_CONFIG_HOME XDG_DATA_HOME > /dev/null 2>&1

# Start the portal before the tests. xdg-desktop-portal-wlr 0.7 sometimes leaves the portal's
# first question unread until another message reaches it (the first call then takes 25 s): it
# is pinged until the portal answers.
gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.Screenshot version \
    > "$log/portal-version" 2>&1 &
asked=$!
for i in $(seq 120); do
    kill -0 "$asked" 2>/dev/null || break
    if [ "$compositor" = sway ]; then
        gdbus call --session --dest org.freedesktop.impl.portal.desktop.wlr \
            --object-path /org/freedesktop/portal/desktop \
            --method org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1
    fi
    sleep 0.5
done
wait "$asked" || { echo "session.sh: the desktop portal did not answer" >&2; cat "$log/portal-version" >&2; }

export LAB_COMPOSITOR=$compositor LAB_DIR=$work
"$@"
status=$?
exit $status
