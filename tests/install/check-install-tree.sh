#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks the tree as a desktop and a package
# would see it: desktop entries, store listing, file types, icons, shipped files, and the
# installed tintwell-cli running from there.
# Usage: check-install-tree.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2
app_id=org.tintwell.Tintwell
icon_sizes=(16 24 32 48 64 128 256 512)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log"
usr=$stage/root/usr
share=$usr/share

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Runs a validator; any error or warning it prints fails the check (hints and pedantic notes
# are allowed).
validate() {
    local what=$1
    shift
    local output
    if ! output=$("$@" 2>&1); then
        fail "$what: $output"
    elif grep -Eiq '(^|: )(error|warning)' <<<"$output"; then
        fail "$what: $output"
    fi
}

# Programs.
for program in tintwell tintwell-cli; do
    [ -x "$usr/bin/$program" ] || fail "bin/$program is not installed"
done
# The image command needs its Qt module, loaded from beside the installed program.
if ! image=$(env -i PATH=/usr/bin:/bin "$usr/bin/tintwell-cli" image \
    "$share/icons/hicolor/16x16/apps/org.tintwell.Tintwell.png" 2>&1); then
    fail "the installed tintwell-cli image failed: $image"
fi
for program in "$usr"/bin/*; do
    [ "${program##*.}" = so ] && continue # the programs' modules
    page=$share/man/man1/${program##*/}.1.gz
    gzip -t "$page" 2>/dev/null || fail "bin/${program##*/} has no manual page"
done
if ! help=$(env -i PATH=/usr/bin:/bin "$usr/bin/tintwell-cli" --help 2>&1); then
    fail "the installed tintwell-cli --help failed: $help"
elif ! grep -q "info" <<<"$help"; then
    fail "the installed tintwell-cli --help lists no commands: $help"
fi

# Files shipped beside the programs.
for file in templates/Web.html templates/Stripes.html templates/Squares.html \
    syntax/HTML.plist syntax/SyntaxColorDefaults.plist export/ExportPage.html; do
    cmp -s "$share/tintwell/$file" "$(dirname "$0")/../../resources/$file" ||
        fail "share/tintwell/$file is missing or differs from resources/$file"
done

# Desktop entries: valid, and each names an installed program and icon.
entries=("$share/applications/$app_id.desktop")
if [ -e "$usr/bin/tintwell-colorpanel" ]; then
    entries+=("$share/applications/$app_id.ColorPanel.desktop")
fi
for entry in "${entries[@]}"; do
    if [ ! -f "$entry" ]; then
        fail "${entry#"$stage/root"} is not installed"
        continue
    fi
    validate "desktop-file-validate ${entry##*/}" desktop-file-validate "$entry"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$usr/bin/$exec_program" ] || fail "${entry##*/} starts $exec_program, which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "${entry##*/}: no icon $icon"
done
if [ -d "$share/tintwell/ColorPickers" ]; then
    [ -n "$(find "$share/tintwell/ColorPickers" -name '*.colorPicker' -type d)" ] ||
        fail "share/tintwell/ColorPickers holds no color-picker bundle"
fi

# Store listing: valid, launches our entry, lists this version as its newest release.
metainfo=$share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    validate "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
    launchable=$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$metainfo")
    [ -f "$share/applications/$launchable" ] || fail "the metainfo launches $launchable, not installed"
    newest=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")
    [ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, the build is $version"
else
    fail "share/metainfo/$app_id.metainfo.xml is not installed"
fi

# File types: the XML is well-formed, compiles into a MIME database, and files are recognised by
# name and, without a telling name, by content.
mime_xml=$share/mime/packages/$app_id.xml
if [ -f "$mime_xml" ]; then
    validate "xmllint $app_id.xml" xmllint --noout "$mime_xml"
    validate "update-mime-database" update-mime-database -V "$share/mime"
    samples=$stage/samples
    mkdir -p "$samples"
    cli=$usr/bin/tintwell-cli
    # A library of some size: the key that tells the kind must be found near the start.
    seq 2000 | awk 'BEGIN { printf "{\"root\": \"palettes\", \"value\": [" }
        { printf "%s{\"title\": \"Palette %d\", \"colors\": []}", (NR > 1 ? ", " : ""), $1 }
        END { print "]}" }' >"$samples/library.json"
    echo '{"root": "palette", "value": {"title": "palettes of mine", "colors": []}}' \
        >"$samples/palette.json"
    "$cli" library build "$samples/library.json" "$samples/library-without-extension"
    "$cli" library build "$samples/palette.json" "$samples/palette-without-extension"
    cp "$samples/library-without-extension" "$samples/Library.tintwell"
    cp "$samples/palette-without-extension" "$samples/Palette.palette"
    cp "$samples/library-without-extension" "$samples/Palettes.twpdb"
    mkdir -p "$stage/empty-home"
    while read -r file expected; do
        type=$(env GIO_USE_VFS=local XDG_DATA_HOME="$stage/empty-home" \
            XDG_DATA_DIRS="$share:/usr/share" gio info -a standard::content-type \
            "$samples/$file" | sed -n 's/.*standard::content-type: //p')
        [ "$type" = "$expected" ] || fail "$file is recognised as '$type', expected $expected"
    done <<EOF_TYPES
Library.tintwell application/x-tintwell-library
Palette.palette application/x-tintwell-palette
Palettes.twpdb application/x-tintwell-database
library-without-extension application/x-tintwell-library
palette-without-extension application/x-tintwell-palette
EOF_TYPES
else
    fail "share/mime/packages/$app_id.xml is not installed"
fi

# Icons: the scalable one and every PNG size, each really of its size.
[ -f "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
validate "xmllint $app_id.svg" xmllint --noout "$share/icons/hicolor/scalable/apps/$app_id.svg"
for size in "${icon_sizes[@]}"; do
    png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    # The PNG header holds width and height as big-endian numbers at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done

# Where Debian keeps the license and the release notes.
[ -f "$share/doc/tintwell/copyright" ] || fail "no share/doc/tintwell/copyright"
gzip -t "$share/doc/tintwell/changelog.gz" 2>/dev/null || fail "no compressed share/doc/tintwell/changelog.gz"

if [ "$failures" -gt 0 ]; then
    echo "$failures install check(s) failed" >&2
    exit 1
fi
echo "install tree checked: $(find "$stage/root" -type f | wc -l) files"
