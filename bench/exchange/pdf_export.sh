#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tintwell-cli export pdf` on a 100-entry palette, engine start included.
# usage: bench/exchange/pdf_export.sh [path/to/tintwell-cli]
set -euo pipefail
cli=${1:-build/cli/tintwell-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo '<?xml version="1.0" encoding="UTF-8"?><palette>'
    for i in $(seq 0 99); do
        printf '<color><component>%s</component><component>%s</component><component>%s</component></color>\n' \
            "0.$((i % 10))" "0.$(((i / 10) % 10))" "0.5"
    done
    echo '</palette>'
} > "$work/Hundred.xml"
"$cli" import xml "$work/Hundred.xml" --into "$work/lib.tintwell" > /dev/null

runs=5
for i in $(seq 1 $runs); do
    start=$(date +%s.%N)
    "$cli" export pdf "$work/lib.tintwell" --palette 0 -o "$work/out.pdf" 2> /dev/null
    end=$(date +%s.%N)
    echo "run $i: $(echo "$end - $start" | bc) s"
done
pdfinfo "$work/out.pdf" | grep -E '^Pages' || true
