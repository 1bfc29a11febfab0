#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The global show/hide hot key on KDE Plasma (KWin 5.27), checked by hand in a headless session
# (it takes longer than the tests that run in CI):
#   bash tests/wayland/run-in-session.sh kwin tests/wayland/kwin-hotkey-check.sh \
#       build/qt/tintwell build/tests/wayland/kwin_fake_input
# Ctrl+Alt+Y recorded before the start must be in KDE's shortcut registry under Tintwell, and a
# press of it must hide the shown main window and show it again. Exits 0 when both hold.
set -uo pipefail
bin=$(cd "$(dirname "$0")" && pwd)
[ "${LAB_COMPOSITOR:-}" = kwin ] || { echo "run inside a KWin session (run-in-session.sh kwin)"; exit 2; }

config=$XDG_CONFIG_HOME/Tintwell/Tintwell.conf
mkdir -p "$(dirname "$config")"
# X11 key code 29 is Y; 2304 is Ctrl (256) + Alt (2048).
printf '[General]\nis1StartDone=true\ndesktopEntryOfferDone=true\nhotKeyKeyCode=29\nhotKeyModifiers=2304\n' > "$config"

QT_QPA_PLATFORM=wayland "$bin/tintwell" > "$LAB_DIR/logs/tintwell.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null' EXIT

# Windows titled Tintwell, as KWin's window search (its KRunner interface) finds them.
shown() {
    gdbus call --session --dest org.kde.KWin --object-path /WindowsRunner \
        --method org.kde.krunner1.Match "Tintwell" 2>/dev/null | grep -q "'Tintwell"
}
wait_for() { # wait_for SECONDS COMMAND...
    local limit=$1
    shift
    for _ in $(seq $((limit * 5))); do "$@" && return 0; sleep 0.2; done
    return 1
}
fail() { echo "FAIL: $*"; exit 1; }

wait_for 30 shown || fail "the main window did not show"
echo "ok: the main window shows"

registered() {
    gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
        --method org.kde.KGlobalAccel.allMainComponents 2>/dev/null | grep -i -q tintwell
}
wait_for 20 registered || fail "KDE's shortcut registry has no Tintwell component"
component=$(gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
    --method org.kde.KGlobalAccel.allComponents | grep -o "/component/[A-Za-z0-9_]*" | grep -i tintwell | head -1)
echo "ok: registered as $component:"
gdbus call --session --dest org.kde.kglobalaccel --object-path "$component" \
    --method org.kde.kglobalaccel.Component.allShortcutInfos

press() { "$bin/kwin_fake_input" key 29+56+21; } # Ctrl (29), Alt (56), Y (21) as evdev codes
sleep 1
press
hidden() { ! shown; }
# The first press may only bring the window forward when it was not the active one.
wait_for 5 hidden || { press; wait_for 5 hidden; } || fail "Ctrl+Alt+Y did not hide the main window"
echo "ok: Ctrl+Alt+Y hid the main window"
press
wait_for 5 shown || fail "Ctrl+Alt+Y did not show the main window again"
echo "ok: Ctrl+Alt+Y showed it again"
