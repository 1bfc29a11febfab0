#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tintwell-cli import xml` of a ColorSchemer Studio file with many colors (200,000 by
# default) into a new library, and reports the peak memory of the run. Twice the colors should
# take about twice the time: the import is linear.
# usage: bench/exchange/xml_import.sh [path/to/tintwell-cli] [colors]
set -euo pipefail
cli=${1:-build/cli/tintwell-cli}
colors=${2:-200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$colors" > "$work/Many.xml" <<'PY'
import sys
n = int(sys.argv[1])
out = ['<?xml version="1.0" encoding="UTF-8"?><palette>']
for i in range(n):
    out.append('<color><component>%.4f</component><component>%.4f</component>'
               '<component>%.4f</component></color>' % ((i % 997) / 997, (i % 101) / 101, (i % 13) / 13))
out.append('</palette>')
print('\n'.join(out))
PY

runs=3
for i in $(seq 1 $runs); do
    rm -f "$work/lib.tintwell"
    /usr/bin/time -f "run $i: %e s wall, %U s user + %S s system, peak %M KB" "$cli" import xml "$work/Many.xml" \
        --into "$work/lib.tintwell" > /dev/null
done
echo "library file: $(stat -c %s "$work/lib.tintwell") bytes"
"$cli" library check "$work/lib.tintwell"
