#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build's install rules into a temporary folder and checks it:
# dependencies found by dpkg-shlibdeps, the files a desktop needs, and no lintian errors.
# Usage: check-debian-package.sh BUILD_DIR
set -euo pipefail

build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/work" \
    -D CPACK_OUTPUT_FILE_PREFIX="$out" >"$out/cpack.log" || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/tintwell_*.deb)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6webenginecore6 libplist3 libicu libexpat1 libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/tintwell ./usr/bin/tintwell-cli \
    ./usr/share/applications/org.tintwell.Tintwell.desktop \
    ./usr/share/metainfo/org.tintwell.Tintwell.metainfo.xml \
    ./usr/share/mime/packages/org.tintwell.Tintwell.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.tintwell.Tintwell.svg \
    ./usr/share/doc/tintwell/copyright; do
    grep -q " $file\$" <<<"$contents" || fail "the package holds no $file"
done

if ! report=$(lintian --fail-on error "$deb" 2>&1); then
    fail "lintian reports errors:"$'\n'"$report"
elif [ -n "$report" ]; then
    echo "lintian (no errors): $report"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package checked: ${deb##*/}"
