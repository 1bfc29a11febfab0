#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tintwell-cli import xml` of ColorSchemer Studio files that hold one long token (a
# comment, an attribute value) of 8 to 63 MB beside one color, and of a 64 MB file of empty
# colors, with the peak memory of each run. Twice the token should take about twice the time:
# the import is linear in the document, whatever its tokens' lengths.
# usage: bench/exchange/xml_long_token.sh [path/to/tintwell-cli] [sizes in MB...]
set -euo pipefail
cli=${1:-build/cli/tintwell-cli}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(8 16 32 63)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

color='<color><component>1</component><component>0.5</component><component>0</component></color>'
for kind in comment attribute; do
    for mb in "${sizes[@]}"; do
        python3 - "$kind" "$mb" "$color" > "$work/token.xml" <<'PY'
import sys
kind, mb, color = sys.argv[1], int(sys.argv[2]), sys.argv[3]
filler = 'x' * (mb * 1024 * 1024 - 200)
if kind == 'comment':
    sys.stdout.write('<palette><!--' + filler + '-->' + color + '</palette>')
else:
    sys.stdout.write('<palette note="' + filler + '">' + color + '</palette>')
PY
        rm -f "$work/lib.tintwell"
        /usr/bin/time -f "$kind of $mb MB: %e s wall, %U s user + %S s system, peak %M KB" \
            "$cli" import xml "$work/token.xml" --into "$work/lib.tintwell" > /dev/null
    done
done

python3 -c "import sys; sys.stdout.write('<palette>' + '<color/>' * (64 * 1024 * 1024 // 8 - 3) + '</palette>')" \
    > "$work/empty.xml"
rm -f "$work/lib.tintwell"
/usr/bin/time -o "$work/time" -f "64 MB of empty colors: %e s wall, %U s user + %S s system, peak %M KB (refused: exit %x)" \
    "$cli" import xml "$work/empty.xml" --into "$work/lib.tintwell" > /dev/null 2>&1 || true
cat "$work/time"
