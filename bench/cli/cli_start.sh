#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start cost of tintwell-cli per process: `info` and `name`, the commands scripts call once per
# color, beside /bin/true on the same machine. Also shows that the tool links no Qt and what
# the dynamic loader does for one run.
# usage: bench/cli/cli_start.sh [path/to/tintwell-cli] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-build/cli/tintwell-cli}
runs=${2:-200}

read -r true_med true_min true_max true_cpu < <("$here/time_runs.py" "$runs" /bin/true)
echo "runs: $runs; milliseconds per process: wall time (median, min, max) and processor time"
echo "cores: $(nproc); load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %8s %8s %8s %8s   %s\n' command median min max cpu "target: 10 ms and 4x /bin/true"
printf '%-22s %8s %8s %8s %8s   %s\n' "/bin/true" "$true_med" "$true_min" "$true_max" "$true_cpu" \
    "(the floor)"
for args in "info ff8000" "name ff8000" "info ff8000 --json" "scheme ff8000"; do
    # shellcheck disable=SC2086
    read -r med min max cpu < <("$here/time_runs.py" "$runs" "$cli" $args)
    verdict=$(python3 -c "
print(f'{$med / $true_med:.1f}x /bin/true; ' + ('met' if $med <= 10 and $med <= 4 * $true_med else 'MISSED'))")
    printf '%-22s %8s %8s %8s %8s   %s\n' "$args" "$med" "$min" "$max" "$cpu" "$verdict"
done

echo
echo "shared libraries tintwell-cli loads:"
ldd "$cli" | awk '{print "  " $1}'
if ldd "$cli" | grep -q 'libQt'; then
    echo "  !! tintwell-cli links Qt"
fi
echo "dynamic loader, one 'info' run:"
LD_DEBUG=statistics "$cli" info ff8000 2>&1 >/dev/null | grep -E 'total startup time|number of relocations:|objects loaded' |
    sed 's/^ *[0-9]*: *//; s/^/  /'
