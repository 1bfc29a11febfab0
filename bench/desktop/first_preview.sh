#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first preview of a session, from the Preview command to the page shown, one fresh
# process (and HOME) per run: only the first open loads and starts the web engine. Runs itself
# under xvfb-run when there is no display.
# usage: bench/desktop/first_preview.sh [build-dir] [runs]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x900x24' "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
timer="$build/bench/desktop/first_preview_timer"
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 # the engine's sandbox refuses root
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$timer" > /dev/null 2>&1 || true # one unmeasured run: the disk cache warm, as on a desktop
for _ in $(seq "$runs"); do
    "$timer" 2> /dev/null >> "$work/ms"
done
python3 - "$work/ms" "$runs" <<'PY'
import statistics, sys
values = [float(line) for line in open(sys.argv[1]) if line.strip()]
print(f"first preview, milliseconds from the command to the page shown, {sys.argv[2]} runs")
print(f"median {statistics.median(values):.0f}  min {min(values):.0f}  max {max(values):.0f}")
PY
echo "cores: $(nproc); load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
