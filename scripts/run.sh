#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs the Tintwell desktop application. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "tintwell: built, but there is no display to open the window on." >&2
    echo "Run this from a desktop session, or on a virtual display: xvfb-run -a bash scripts/run.sh" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 # the web engine's sandbox refuses to run as root
fi
exec ./build/qt/tintwell "$@"
