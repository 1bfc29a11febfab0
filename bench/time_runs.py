#!/usr/bin/env python3
"""Times whole runs of a command: time_runs.py RUNS COMMAND [ARGS...]

Prints "median min max" in milliseconds of wall time, each run from spawn to exit, output
discarded. Exits 1 when a run fails."""

import statistics
import subprocess
import sys
import time


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000.0)
        if result.returncode != 0:
            print(f"time_runs: {' '.join(command)} exited {result.returncode}", file=sys.stderr)
            return 1
    print(f"{statistics.median(times):.1f} {min(times):.1f} {max(times):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
