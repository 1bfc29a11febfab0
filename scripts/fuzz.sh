#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with Clang (instrumented with ASan and UBSan) and runs each on a
# copy of its seeds for a bounded time: fuzz.sh [SECONDS], the time shared between the targets
# (the keyed-archive decoder; `library show`'s JSON of what it decodes).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, skipping"
    exit 0
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTINTWELL_BUILD_FUZZERS=ON -DTINTWELL_BUILD_TESTS=OFF -DTINTWELL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target keyed_archive_fuzzer library_json_fuzzer \
    -j "$(nproc 2>/dev/null || echo 2)"

# target, then its seed folders
run() {
    local target=$1
    shift
    local work=build-fuzz/corpus-$target
    mkdir -p "$work" build-fuzz/artifacts
    for seeds in "$@"; do
        cp -n "$seeds"/* "$work"/ 2>/dev/null || true
    done
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./build-fuzz/fuzz/$target" "$work" \
        -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -max_len=1200000 \
        -artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=1
}

each=$(((seconds + 1) / 2))
run keyed_archive_fuzzer fuzz/corpus
run library_json_fuzzer fuzz/corpus fuzz/corpus-json
