#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (build/packages/tintwell_VERSION_ARCH.deb) from the install rules,
# with its dependencies found by dpkg-shlibdeps, and checks it with lintian: any error fails.
# Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
rm -f build/packages/tintwell_*.deb
(cd build && cpack -G DEB >/dev/null)

deb=$(ls build/packages/tintwell_*.deb)
# Warnings and notes are listed but do not fail; errors do.
lintian --fail-on error --info "$deb"
echo "$PWD/$deb"
