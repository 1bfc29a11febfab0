#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The dominant color of a 12-megapixel photograph, as a whole process with the decode:
# `tintwell-cli image` beside node-vibrant and colorthief in the same run. The peers are
# installed with npm into a temporary folder for this run only (never into the build).
# usage: bench/imageanalysis/image_cli.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
runs=${2:-7}
cli="$build/cli/tintwell-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/imageanalysis/make_synthetic_photo" "$work/photo.jpg" 4000 3000
"$build/bench/imageanalysis/make_synthetic_photo" "$work/white.jpg" 4000 3000 white
echo "image: 4000 x 3000 synthetic photograph, JPEG quality 92 ($(du -k "$work/photo.jpg" | cut -f1) KiB)"
echo "cores: $(nproc); load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

peak_mib() { # peak resident memory of one run, MiB
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.0f", $1 / 1024}'
}

row() { # name median min max cpu note
    printf '%-34s %8s %8s %8s %8s   %s\n' "$1" "$2" "$3" "$4" "$5" "$6"
}

echo "milliseconds per whole process, $runs runs: wall time (median, min, max), processor time"
row "program" median min max cpu "target / peer"
read -r t_med t_min t_max t_cpu < <("$here/time_runs.py" "$runs" "$cli" image "$work/photo.jpg")
verdict=$(python3 -c "print('met' if $t_med <= 450 else 'MISSED')")
row "tintwell-cli image (first pass)" "$t_med" "$t_min" "$t_max" "$t_cpu" "<= 450 ms: $verdict"
read -r w_med w_min w_max w_cpu < <("$here/time_runs.py" "$runs" "$cli" image "$work/white.jpg")
row "tintwell-cli image (both passes)" "$w_med" "$w_min" "$w_max" "$w_cpu" \
    "(blank image: enhance, blur, search again)"

echo
echo "peak memory: first pass $(peak_mib "$cli" image "$work/photo.jpg") MiB," \
    "both passes $(peak_mib "$cli" image "$work/white.jpg") MiB (target < 600 MiB)"
echo "result: $("$cli" image "$work/photo.jpg" | tr -s ' ' | tr '\n' ';')"

echo
echo "installing the peers (npm, into $work/npm) ..."
mkdir -p "$work/npm"
if ! (cd "$work/npm" && npm init -y > /dev/null &&
      npm install --no-audit --no-fund --loglevel=error node-vibrant@4 colorthief@3 sharp > npm.log 2>&1); then
    echo "npm install failed; peers skipped:"
    tail -5 "$work/npm/npm.log"
    exit 0
fi
cat > "$work/npm/vibrant.mjs" <<'JS'
import { Vibrant } from "node-vibrant/node";
const palette = await Vibrant.from(process.argv[2]).getPalette();
console.log(palette.Vibrant ? palette.Vibrant.hex : "none");
JS
cat > "$work/npm/colorthief.mjs" <<'JS'
import { getColor } from "colorthief";
const color = await getColor(process.argv[2]);
console.log(color ? color.hex() : "none");
JS
echo "node $(node --version); node-vibrant $(node -p "require('$work/npm/node_modules/node-vibrant/package.json').version")," \
    "colorthief $(node -p "require('$work/npm/node_modules/colorthief/package.json').version")," \
    "sharp $(node -p "require('$work/npm/node_modules/sharp/package.json').version")"
echo
row "program" median min max cpu "tintwell-cli is faster by"
for peer in vibrant colorthief; do
    read -r p_med p_min p_max p_cpu < <("$here/time_runs.py" "$runs" node "$work/npm/$peer.mjs" "$work/photo.jpg")
    ratio=$(python3 -c "r = $p_med / $t_med; print(f'{r:.1f}x (target >= 4x): ' + ('met' if r >= 4 else 'MISSED'))")
    row "$peer ($(node "$work/npm/$peer.mjs" "$work/photo.jpg"))" "$p_med" "$p_min" "$p_max" "$p_cpu" "$ratio"
done
