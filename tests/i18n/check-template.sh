#!/usr/bin/env bash
# check-template.sh: the texts marked in the sources are exactly those of po/kobrlin.pot, and
# every language's po/<code>.po translates every one of them with the same placeholders.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$repo/po/update-pot.sh" "$work/extracted.pot"
status=0
# Both ways round: a marked text missing from the template, a template text no longer marked.
msgcmp --use-untranslated "$repo/po/kobrlin.pot" "$work/extracted.pot" ||
    { echo "FAIL: texts marked in the sources are missing from po/kobrlin.pot (run po/update-pot.sh)"; status=1; }
msgcmp --use-untranslated "$work/extracted.pot" "$repo/po/kobrlin.pot" ||
    { echo "FAIL: po/kobrlin.pot lists texts the sources no longer mark (run po/update-pot.sh)"; status=1; }
for po in "$repo"/po/*.po; do
    name=po/$(basename "$po")
    msgcmp "$po" "$repo/po/kobrlin.pot" || { echo "FAIL: $name leaves texts untranslated"; status=1; }
    msgfmt --check --statistics -o /dev/null "$po" 2>&1 | tee "$work/stats"
    grep -q 'fuzzy\|untranslated' "$work/stats" && { echo "FAIL: $name has fuzzy or untranslated texts"; status=1; }
done
[ $status -eq 0 ] && echo PASS
exit $status
