#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the keyed-archive decoder's libFuzzer target with Clang (instrumented with ASan and
# UBSan) and runs it on a copy of the seed corpus for a bounded time: fuzz.sh [SECONDS].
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
cmake --build build-fuzz --target keyed_archive_fuzzer -j "$(nproc 2>/dev/null || echo 2)"

work=build-fuzz/corpus-run
mkdir -p "$work" build-fuzz/artifacts
cp -n fuzz/corpus/* "$work"/ 2>/dev/null || true
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./build-fuzz/fuzz/keyed_archive_fuzzer "$work" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1200000 \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1
