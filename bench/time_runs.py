#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times whole runs of a command: time_runs.py RUNS COMMAND [ARGS...]

Prints "median min max cpu" in milliseconds: wall time of each run from spawn to exit (output
discarded), and the median processor time (user + system) a run used, which a loaded machine
disturbs less. Exits 1 when a run fails."""

import os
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
    cpu = []
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        times.append((time.perf_counter() - start) * 1000.0)
        cpu.append((usage.ru_utime + usage.ru_stime) * 1000.0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            print(f"time_runs: {' '.join(command)} exited {child.returncode}", file=sys.stderr)
            return 1
    print(f"{statistics.median(times):.1f} {min(times):.1f} {max(times):.1f} "
          f"{statistics.median(cpu):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
