#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon's PNG sizes from its SVG (needs rsvg-convert, librsvg2-bin). The
# PNGs are kept in the repository, so the build does not need this.
set -euo pipefail
cd "$(dirname "$0")/../packaging/linux/icons"
for size in 16 24 32 48 64 128 256 512; do
    rsvg-convert -w "$size" -h "$size" org.tintwell.Tintwell.svg -o "org.tintwell.Tintwell-$size.png"
done
