#!/usr/bin/env bash
# Fails when docs/architecture.md's map and the tree disagree: every folder of the tree (the top
# level, every folder of C++ sources outside tests/, the first level under tests/ and tools/) is
# named in its folders table, every unit (a source file's stem, its .h and .cpp together) under
# its folder's heading, and nothing named there is missing from the tree.
set -u
cd "$(dirname "$0")/../.."
map=docs/architecture.md
[ -f "$map" ] || { echo "FAIL: $map is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git ls-files -co --exclude-standard | grep -v '^build' >"$work/files"
# The tree's folders and units.
{
    grep / "$work/files" | cut -d/ -f1
    grep -E '^(tests|tools)/[^/]+/' "$work/files" | cut -d/ -f1-2
    grep -E '\.(cpp|h)$' "$work/files" | grep -v '^tests/' | grep / | sed 's|/[^/]*$||'
} | sort -u >"$work/tree-folders"
grep -E '\.(cpp|h)$' "$work/files" | grep -v '^tests/' | grep / | sed 's|\.[^./]*$||' | sort -u >"$work/tree-units"

# The map's: folder rows are "| `folder/` | ..." in the section "## Folders"; unit rows are
# "| `Unit`, `Other` | ..." under a heading "### `folder/`" of the section "## Units".
awk '
    /^## / { folders = ($0 ~ /^## Folders/); unitSection = ($0 ~ /^## Units/); units = 0; next }
    unitSection && /^### `[^`]+\/`/ { match($0, /`[^`]+\/`/); dir = substr($0, RSTART + 1, RLENGTH - 3); units = 1; next }
    /^#/ { units = 0; next }
    /^\| *`/ {
        split($0, cells, "|"); cell = cells[2]
        while (match(cell, /`[^`]+`/)) {
            name = substr(cell, RSTART + 1, RLENGTH - 2); cell = substr(cell, RSTART + RLENGTH)
            if (folders) { sub(/\/$/, "", name); print "folder " name }
            else if (units) print "unit " dir "/" name
        }
    }' "$map" >"$work/named"
grep '^folder ' "$work/named" | cut -d' ' -f2 | sort -u >"$work/map-folders"
grep '^unit ' "$work/named" | cut -d' ' -f2 | sort -u >"$work/map-units"

status=0
report() { # WHAT LIST
    [ -s "$2" ] || return 0
    echo "FAIL: $1:"
    sed 's/^/  /' "$2"
    status=1
}
comm -23 "$work/tree-folders" "$work/map-folders" >"$work/x"; report "folders the map does not name ($map, ## Folders)" "$work/x"
comm -13 "$work/tree-folders" "$work/map-folders" >"$work/x"; report "folders the map names that the tree lacks" "$work/x"
comm -23 "$work/tree-units" "$work/map-units" >"$work/x"; report "units the map does not name (under ### \`folder/\`)" "$work/x"
comm -13 "$work/tree-units" "$work/map-units" >"$work/x"; report "units the map names that the tree lacks" "$work/x"
[ $status -eq 0 ] && echo "PASS: $(wc -l <"$work/map-folders") folders, $(wc -l <"$work/map-units") units"
exit $status
