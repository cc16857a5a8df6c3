#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. The layers, lowest first; each
# may include its own and those below it. The score server stands on the round alone. tools/ and
# tests/ may include any layer.
set -u
cd "$(dirname "$0")/../.."
layers=(base game i18n assets render audio ui app platform)
declare -A allowed=([server]="base game server")
below=""
for layer in "${layers[@]}"; do
    below="$below $layer"
    allowed[$layer]=$below
done
# Known wrong-way includes, each with the reason it stands for now.
exceptions=(
    # The program's entry joins the window to the platform it runs on.
    "app/main.cpp platform"
)
failed=0
while IFS= read -r file; do
    layer=${file%%/*}
    [ -n "${allowed[$layer]+set}" ] || continue
    while IFS= read -r included; do
        target=${included%%/*}
        [[ " ${allowed[$layer]} " == *" $target "* ]] && continue
        [ -n "${allowed[$target]+set}" ] || continue # a system or third-party header
        for exception in "${exceptions[@]}"; do
            [ "$exception" = "$file $target" ] && continue 2
        done
        echo "$file includes $included: $layer/ may include only ${allowed[$layer]# }" >&2
        failed=1
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
exit $failed
