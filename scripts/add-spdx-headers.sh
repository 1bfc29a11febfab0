#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts an SPDX license line first in every source file of ours that has none: "// SPDX-..." in
# C++ files, "# SPDX-..." in CMake, shell and Python files (after a "#!" line). Only those kinds
# of files are touched: data, fixtures, resources and generated files (build folders) are left
# alone. Running it again changes nothing.
# Usage: add-spdx-headers.sh [FILE...]   (no files: every tracked file of the repository)
set -euo pipefail
cd "$(dirname "$0")/.."

license=${TINTWELL_SPDX_LICENSE:-GPL-3.0-or-later}
line_of() { # style
    if [ "$1" = cpp ]; then echo "// SPDX-License-Identifier: $license"; else echo "# SPDX-License-Identifier: $license"; fi
}

style_of() { # path → cpp, hash or nothing
    case "$1" in
    build*/* | */generated/*) return ;;
    *.cpp | *.h | *.hpp | *.cc) echo cpp ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | .ci/run) echo hash ;;
    esac
}

add_header() { # path style
    local file=$1 style=$2 header tmp
    # Already has one in its first lines.
    if awk 'NR > 3 { exit } /SPDX-License-Identifier:/ { found = 1 } END { exit !found }' "$file"; then
        return
    fi
    header=$(line_of "$style")
    tmp=$(mktemp "$file.XXXXXX")
    if [ "$style" = hash ] && [ "$(head -c 2 "$file")" = '#!' ]; then
        { head -n 1 "$file"; echo "$header"; tail -n +2 "$file"; } >"$tmp"
    else
        { echo "$header"; cat "$file"; } >"$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
    echo "added: $file"
}

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files)
fi
for file in "${files[@]}"; do
    file=${file#./}
    [ -f "$file" ] || continue
    style=$(style_of "$file")
    [ -n "$style" ] && add_header "$file" "$style"
done
exit 0
