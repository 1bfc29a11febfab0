#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when they are missing.
# Safe to run any number of times; uses sudo when not root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-webengine-dev qt6-image-formats-plugins
    xvfb xauth poppler-utils
    xdotool # answers tintwell-colorpanel with real keys in its program test
    nlohmann-json3-dev libicu-dev libplist-dev libexpat1-dev
    clang-format # the test script checks the sources' formatting
    clang # libFuzzer for the keyed-archive decoder's fuzz target (scripts/fuzz.sh)
    gimp-data # GIMP's own palettes (.gpl), real-world fixtures of the palette import tests
    # The install test: desktop entries, store listing, file types; lintian for the package.
    desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin lintian
    # Screen eyedropper and global hot keys: the X server directly; their tests drive a real
    # X server (xdotool) and a stand-in desktop portal on a private session bus.
    libxcb1-dev libxcb-keysyms1-dev dbus python3-dbusmock python3-gi xdotool
    # Picking on a real Wayland desktop: a headless sway session with its desktop portal (the
    # wlroots one picks with slurp and grim; it needs PipeWire and the GTK portal beside it),
    # Qt's Wayland platform, and the tests' own small Wayland clients (tests/wayland).
    sway grim slurp wtype pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
    qt6-wayland libwayland-dev wayland-protocols libglib2.0-bin
    trayer # a tray host that embeds the tray item in the tray tests
    xclip # reads the clipboard the color panel leaves its color on
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
