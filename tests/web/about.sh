#!/usr/bin/env bash
# about.sh DIST VERSION: the page's about line names the version and where the licences are, and
# they are there; no placeholder of web.sh is left on the page.
set -u
dist=$1 version=$2
fail() { echo "FAIL: $*"; exit 1; }
about=$(grep -A2 '<p id="about">' "$dist/index.html" | tr '\n' ' ')
grep -qF "Kobrlin! $version ·" <<<"$about" || fail "the about line does not name $version: $about"
for f in CREDITS.txt LICENSE.txt licences/; do
    grep -qF "$f" <<<"$about" || fail "the about line does not name $f"
    [ -s "$dist/$f" ] || [ -n "$(ls -A "$dist/$f" 2>/dev/null)" ] || fail "$f is not in the folder"
done
grep -n '@[A-Z_]*@' "$dist/index.html" && fail "placeholders left on the page"
echo "about line: $(sed 's/<[^>]*>//g; s/  */ /g' <<<"$about")"
