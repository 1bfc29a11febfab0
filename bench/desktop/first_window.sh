#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from exec to the first mapped window: tintwell on Xvfb with a fresh HOME each run
# (a first start), beside Gpick, the Linux peer, started the same way. Gpick is installed
# from Debian here when missing. Runs itself under xvfb-run when there is no display.
# usage: bench/desktop/first_window.sh [build-dir] [runs]
set -euo pipefail
# A desktop session has a display and a session bus; without a bus both programs would start
# one of their own on every run.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session > /dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x900x24' "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
timer="$build/bench/desktop/first_window_timer"
app="$build/qt/tintwell"

if ! command -v gpick > /dev/null; then
    echo "installing gpick ..."
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends gpick > /dev/null
fi

# One run with a fresh HOME: the milliseconds to the first window, appended to a file.
run_once() {
    local out=$1
    shift
    local home ms
    home=$(mktemp -d)
    ms=$(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
        HOME="$home" "$timer" "$@" 2> /dev/null) || ms=""
    rm -rf "$home"
    if [ -z "$ms" ]; then
        echo "no window from $*" >&2
        return 1
    fi
    echo "$ms" >> "$out"
}

stats() { # median min max of the numbers in a file
    python3 -c "import statistics,sys; v=[float(l) for l in open(sys.argv[1])]; print(f'{statistics.median(v):.0f} {min(v):.0f} {max(v):.0f}')" "$1"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The two programs take turns, so that a change in the machine's load meets both; one
# unmeasured run of each first.
run_once "$work/warm-up" "$app"
run_once "$work/warm-up" gpick
for _ in $(seq "$runs"); do
    run_once "$work/tintwell" "$app"
    run_once "$work/gpick" gpick
done
read -r t_med t_min t_max < <(stats "$work/tintwell")
read -r g_med g_min g_max < <(stats "$work/gpick")

echo "first window, milliseconds from exec to map on Xvfb, fresh HOME, $runs runs"
echo "cores: $(nproc); load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %7s %7s %7s   %s\n' program median min max "target / peer"
verdict=$(python3 -c "print('met' if $t_med <= 300 else 'MISSED')")
printf '%-10s %7s %7s %7s   <= 300 ms: %s; %s of Gpick'"'"'s\n' tintwell "$t_med" "$t_min" "$t_max" \
    "$verdict" "$(python3 -c "print(f'{$t_med / $g_med:.0%}')")"
printf '%-10s %7s %7s %7s   (gpick %s)\n' gpick "$g_med" "$g_min" "$g_max" \
    "$(dpkg-query -W -f '${Version}' gpick 2> /dev/null || echo '?')"
echo "shared libraries tintwell loads at start: $(ldd "$app" | wc -l)" \
    "(web engine among them: $(ldd "$app" | grep -c WebEngine || true))"
