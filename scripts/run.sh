#!/usr/bin/env bash
# Builds Tintwell and runs it. The desktop window is not part of the build yet: until it is,
# this runs the command-line tool on a sample color. Extra arguments go to tintwell-cli.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)"

if [ $# -eq 0 ]; then
    echo "tintwell: the application window is not built yet; showing tintwell-cli info '#ff8000'."
    set -- info '#ff8000'
fi
exec ./build/cli/tintwell-cli "$@"
