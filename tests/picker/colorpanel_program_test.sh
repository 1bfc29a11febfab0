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

# Answers the panel with the key. Standard output goes through a pipe, as when a script reads
# the color; the program's status is kept in a file.
answer() {
    key=$1
    rm -f "$work/status"
    { "$panel" --color '#ff8000' --format hex 2>"$work/err"; echo $? >"$work/status"; } \
        | cat >"$work/out" &
    pid=$!
    press "$key" "$pid"
    wait "$pid" || true
    cat "$work/status" 2>/dev/null || echo killed
}

# Presses the key in the panel until the process (or pipeline) ends.
press() {
    timeout 60 xdotool search --sync --onlyvisible --name '^Colors$' >/dev/null 2>&1 || true
    # Windows may come and go while the panel starts: press the key until the program ends.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$2" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --name '^Colors$' 2>/dev/null | tail -n 1) || true
        if [ -n "$window" ]; then
            xdotool windowfocus --sync "$window" key "$1" >/dev/null 2>&1 || true
        fi
        sleep 1
    done
}

status=$(answer Return)
[ "$status" = 0 ] || { echo "accept: exit $status"; cat "$work/err"; exit 1; }
[ "$(cat "$work/out")" = "#ff8000" ] || { echo "accept printed: $(cat "$work/out")"; exit 1; }

status=$(answer Escape)
[ "$status" = 1 ] || { echo "cancel: exit $status"; exit 1; }
[ ! -s "$work/out" ] || { echo "cancel printed: $(cat "$work/out")"; exit 1; }

"$panel" --color 'orange' >/dev/null 2>&1 && { echo "a bad color was taken"; exit 1; }

# Started from its desktop entry, standard output goes to a file nobody reads: the color goes
# to the clipboard too, served until another program takes the clipboard over.
if command -v xclip >/dev/null; then
    "$panel" --color '#3366cc' --format hex >"$work/log" 2>"$work/err" &
    pid=$!
    press Return "$pid"
    [ "$(cat "$work/log")" = "#3366cc" ] || { echo "log printed: $(cat "$work/log")"; exit 1; }
    kill -0 "$pid" 2>/dev/null || { echo "the panel ended without serving the clipboard"; exit 1; }
    clip=$(timeout 10 xclip -o -selection clipboard) || true
    [ "$clip" = "#3366cc" ] || { echo "clipboard: '$clip'"; exit 1; }
    printf 'other' | timeout 10 xclip -i -selection clipboard
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { echo "after the clipboard was taken over: exit $status"; exit 1; }
else
    echo "xclip is not installed (scripts/setup.sh installs it): clipboard case skipped"
fi
echo "tintwell-colorpanel answers as expected"
