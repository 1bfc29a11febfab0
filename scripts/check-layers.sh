#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that code calls only down the stack of layers (docs/architecture.md): every include of
# another folder names a folder the including one may use, and no pure C++ layer includes Qt.
# Prints each include that breaks the rule and exits with 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

pure="colormodel platform library exchange preview imageanalysis integration app picker/core cli"
core="colormodel platform library exchange preview imageanalysis integration"
declare -A may_use=(
    [colormodel]=""
    [platform]=""
    [library]="colormodel platform"
    [exchange]="colormodel platform library"
    [preview]="colormodel platform"
    [imageanalysis]="colormodel platform"
    [integration]="colormodel platform"
    [app]="$core"
    [picker/core]="colormodel platform library integration"
    [cli]="$core"
    [widgets]="colormodel integration"
    [picker/plugin]="colormodel platform library integration picker/core widgets qt/support qt/panel"
    # Within qt/: helpers and small pieces below, the windows and the application on top.
    # qt/support reads the library's values only to show them (RecordText.h).
    [qt/support]="library"
    [qt/image]="imageanalysis"
    [qt/widgets]="$core widgets qt/support"
    [qt/picking]="app qt/support"
    [qt/preview]="$core widgets qt/support"
    [qt/update]="app platform qt/support"
    [qt/hotkeys]="$core app qt/support qt/picking"
    [qt/panel]="$core app widgets qt/support qt/picking"
    [qt/ports]="$core app widgets qt/support qt/preview"
    [qt/cli]="cli imageanalysis qt/support qt/image qt/preview"
    [qt/colorpanel]="$core widgets qt/support qt/panel qt/ports"
    [qt/desktop]="$core app widgets qt/support qt/image qt/widgets qt/picking qt/preview qt/update
                  qt/hotkeys qt/panel qt/ports"
)

status=0
for unit in "${!may_use[@]}"; do
    allowed=" $unit $(tr -s ' \n' ' ' <<<"${may_use[$unit]}") "
    while IFS=: read -r file line include; do
        # The folder included from: two levels for qt/ and picker/, one for the rest.
        target=$(sed -E 's/^#include "((qt|picker)\/[a-z]+|[a-z]+)\/.*/\1/' <<<"$include")
        if [[ $allowed != *" $target "* ]]; then
            echo "$file:$line: $unit uses $target: $include"
            status=1
        fi
    done < <(grep -rnE '^#include "[a-z]+/' "$unit" --include='*.h' --include='*.cpp' || true)
done
for layer in $pure; do
    if grep -rnE '^#include <Q' "$layer" --include='*.h' --include='*.cpp'; then
        echo "$layer is pure C++ and includes Qt"
        status=1
    fi
done
exit $status
