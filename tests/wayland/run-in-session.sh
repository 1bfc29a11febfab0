#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program inside a headless Wayland session started for it alone (lab/session.sh),
# with the programs it drives copied beside it into a fresh folder. As root (CI), the session
# runs as the unprivileged user tintwell-lab, made here when missing: sway refuses root.
# Exits with the program's status; 77 (skipped) when the compositor is not installed.
# usage: run-in-session.sh sway|kwin|gnome PROGRAM [FILE...]   (FILE: what PROGRAM runs)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
compositor=$1
program=$2
shift 2

services=/usr/share/dbus-1/services/org.freedesktop.impl.portal.desktop
case $compositor in
sway) needed=(sway grim slurp wtype pipewire $services.wlr.service) ;;
kwin) needed=(kwin_wayland pipewire $services.kde.service) ;;
gnome) needed=(gnome-shell pipewire $services.gnome.service) ;;
*) echo "usage: run-in-session.sh sway|kwin|gnome PROGRAM [FILE...]" >&2; exit 2 ;;
esac
for n in "${needed[@]}" dbus-daemon gdbus; do
    if ! command -v "$n" > /dev/null 2>&1 && [ ! -e "$n" ]; then
        echo "skipped: $n is not installed (scripts/setup.sh installs what the $compositor session needs)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-$compositor.XXXXXX")
mkdir -p "$work/bin"
cp "$program" "$@" "$work/bin/"
cp -r "$here/lab" "$work/lab"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    user=${TINTWELL_LAB_USER:-tintwell-lab}
    id "$user" > /dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    chown -R "$user" "$work"
    chmod 0755 "$work"
    run_as=(runuser -u "$user" --)
fi
"${run_as[@]}" bash "$work/lab/session.sh" "$compositor" "$work" "$work/bin/$(basename "$program")"
status=$?
if [ $status -ne 0 ]; then
    for f in "$work"/logs/*.log; do
        [ -s "$f" ] && { echo "--- $f (last lines)"; tail -15 "$f"; }
    done
fi
rm -rf "$work"
exit $status
