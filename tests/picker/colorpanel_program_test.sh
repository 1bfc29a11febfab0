#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs tintwell-colorpanel on a virtual X display and answers it as a user does, with the keys:
# Enter prints the color and exits 0, Escape exits 1 and prints nothing.
set -eu
panel=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

answer() {
    key=$1
    "$panel" --color '#ff8000' --format hex >"$work/out" 2>"$work/err" &
    pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name '^Colors$' >/dev/null 2>&1 || true
    # Windows may come and go while the panel starts: press the key until the program ends.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --name '^Colors$' 2>/dev/null | tail -n 1) || true
        if [ -n "$window" ]; then
            xdotool windowfocus --sync "$window" key "$key" >/dev/null 2>&1 || true
        fi
        sleep 1
    done
    kill "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    echo "$status"
}

status=$(answer Return)
[ "$status" = 0 ] || { echo "accept: exit $status"; cat "$work/err"; exit 1; }
[ "$(cat "$work/out")" = "#ff8000" ] || { echo "accept printed: $(cat "$work/out")"; exit 1; }

status=$(answer Escape)
[ "$status" = 1 ] || { echo "cancel: exit $status"; exit 1; }
[ ! -s "$work/out" ] || { echo "cancel printed: $(cat "$work/out")"; exit 1; }

"$panel" --color 'orange' >/dev/null 2>&1 && { echo "a bad color was taken"; exit 1; }
echo "tintwell-colorpanel answers as expected"
