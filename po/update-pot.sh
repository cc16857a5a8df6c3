#!/usr/bin/env bash
# update-pot.sh [OUT]: extracts every text marked with tr() or N_() from the sources into the
# template (po/kobrlin.pot unless OUT is given), then merges it into every language's po/<code>.po
# when writing the template itself. Needs gettext.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$repo/po/kobrlin.pot}
cd "$repo"
# shellcheck disable=SC2046
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --keyword=N_ --add-comments=TRANSLATORS \
    --add-location=file --sort-by-file --no-wrap --package-name=kobrlin --msgid-bugs-address=https://www.snehova-dilna.example/ -o "$out" \
    $(git ls-files '*.cpp' '*.h' | grep -v '^tests/' | sort)
# A stable header: the template changes only when a text does.
sed -i -e '1s/.*/# Texts of Kobrlin! that are not pictures: hints, the name box, the error box./' \
    -e "2s/.*/# Copyright (C) 2026 Sněhová dílna/" -e '/^# FIRST AUTHOR/d' \
    -e 's/^"POT-Creation-Date: .*$/"POT-Creation-Date: 2026-12-16 05:00+0000\\n"/' "$out"
if [ $# -eq 0 ]; then
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap "$po" po/kobrlin.pot
        msgattrib --no-obsolete --no-wrap -o "$po" "$po"
    done
fi
