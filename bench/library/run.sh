#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each library benchmark in its own process (peak memory is per process) and prints its
# figures beside the targets: bench/library/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bench="$build/bench/library/library_bench"

run() { # filter target
    local line
    line=$("$bench" --benchmark_filter="^$1(/iterations:[0-9]+)?$" --benchmark_repetitions="${REPETITIONS:-3}" \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' || true)
    [ -n "$line" ] || line=$("$bench" --benchmark_filter="^$1(/iterations:[0-9]+)?$" 2>/dev/null | grep -E "^$1" || true)
    printf '%-30s %s\n    target: %s\n' "$1" "$(echo "$line" | awk '{$1=""; print}')" "$2"
}

echo "columns: wall time, CPU time, iterations, counters"
run 'BM_LoadMemoryBomb/0' 'refused, or loaded in < 1 s and < 200 MB (1 MB file, one text shared by every record)'
run 'BM_LoadMemoryBomb/1' 'refused, or loaded in < 1 s and < 200 MB (1 MB file, one text as every key)'
run 'BM_SaveLibraryFile' '10,000 entries: encode + atomic write with fsync <= 150 ms'
run 'BM_LoadLibraryFile' '10,000 entries: load <= 120 ms'
run 'BM_EncodeLibrary' '(part of the save)'
run 'BM_DecodeLibrary' '(part of the load)'
run 'BM_Save70000EntryLibrary' '70,000 entries: written, and read back by the load below'
run 'BM_Load70000EntryLibrary' '70,000 entries: read (the reader refused files over 64 MB before)'
