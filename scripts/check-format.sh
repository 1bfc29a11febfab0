#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of ours differs from what .clang-format makes of it.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then
    mode=(-i)
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ ${#sources[@]} -eq 0 ]; then
    exit 0
fi
clang-format --style=file "${mode[@]}" "${sources[@]}"
