#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the program names a shared library matching the pattern among those it needs
# (what the dynamic loader loads at its start).
# usage: links_none_of.sh PROGRAM PATTERN
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') || exit 2
[ -n "$needed" ] || { echo "no dynamic section in $1"; exit 2; }
matching=$(printf '%s\n' "$needed" | grep -E "$2")
if [ -n "$matching" ]; then
    echo "$1 loads at start:"
    printf '  %s\n' $matching
    exit 1
fi
exit 0
