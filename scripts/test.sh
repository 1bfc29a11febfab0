#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the formatting, builds everything with warnings as errors and runs every test: the
# optimised build, then the pure C++ layers under AddressSanitizer and UndefinedBehaviorSanitizer,
# then under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Sources as .clang-format writes them.
bash scripts/check-format.sh

# No include points up the stack, and the pure layers include no Qt.
bash scripts/check-layers.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset default -DTINTWELL_WERROR=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan -DTINTWELL_WERROR=ON
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset asan -j "$jobs"

cmake --preset tsan -DTINTWELL_WERROR=ON
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs"

# The keyed-archive decoder under libFuzzer for a bounded time (skipped without Clang).
bash scripts/fuzz.sh "${TINTWELL_FUZZ_SECONDS:-60}"
