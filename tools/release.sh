#!/usr/bin/env bash
# Makes every artefact of a release from the checked-out commit (HEAD, exported: whatever the work
# tree holds, a record saved by ./play in data/ or an edit not committed, is not shipped):
#   DIST/kobrlin_VERSION_ARCH.deb             the Debian package (tools/deb.sh)
#   DIST/kobrlin-scores_VERSION_ARCH.deb      the score server's (KOBRLIN_DEB_PART=scores tools/deb.sh)
#   DIST/kobrlin-VERSION-windows-x64.zip      the Windows folder (tools/cross/windows.sh)
#   DIST/kobrlin-VERSION-web.zip              the browser folder (tools/cross/web.sh)
#   DIST/SHA256SUMS
#
#   tools/release.sh [DIST]    default: dist
#
# KOBRLIN_RELEASE_PARTS="deb web" makes only those (of deb, scores, windows, web), say on a machine
# without the cross compilers.
# Reproducible: every date inside is the commit's (SOURCE_DATE_EPOCH), files go in sorted order
# with fixed modes and owners, so two runs on the same commit give the same bytes. The builds
# live in build-release/ and are reused by later runs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
version=$(tools/version.sh)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
commit=$(git rev-parse HEAD)
mkdir -p "${1:-dist}"
dist=$(cd "${1:-dist}" && pwd)
builds=$repo/build-release
mkdir -p "$builds"
# Every build reads the commit's files, never the work tree's.
source=$builds/source
rm -rf "$source"
mkdir -p "$source"
git archive --format=tar "$commit" | tar -x -C "$source"
if [ -n "$(git status --porcelain)" ]; then
    echo "release.sh: the work tree differs from the commit; the artefacts take the commit's files" >&2
fi
echo "release.sh: shipping the files of commit ${commit:0:12} (an export in $source)" >&2
# A build folder last configured from another source folder (the work tree) starts afresh.
for b in deb windows web; do
    cache=$builds/$b/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$source" "$cache"; then
        rm -rf "$cache" "$builds/$b/CMakeFiles"
    fi
done
started=$(date +%s)
umask 022
# A compiler cache may hand back objects made with the sources named another way (its base
# folder), which changes the debug information and with it the program's build ID: a release
# compiles everything itself.
export CCACHE_DISABLE=1
parts=" ${KOBRLIN_RELEASE_PARTS:-deb scores windows web} "
artefacts=()

stage=$builds/stage
rm -rf "$stage"
mkdir -p "$stage"

# zipFolder PARENT NAME ZIP: PARENT/NAME into ZIP, sorted, dated by the commit, no owners.
zipFolder() {
    chmod -R u=rwX,go=rX "$1/$2"
    find "$1/$2" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    rm -f "$3"
    (cd "$1" && find "$2" | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$3" -@)
}

if [[ $parts == *" deb "* ]]; then
    echo "== Debian package" >&2
    deb=$("$source/tools/deb.sh" "$builds/deb" "$stage")
    artefacts+=("$(basename "$deb")")
fi

if [[ $parts == *" scores "* ]]; then
    echo "== the score server's Debian package" >&2
    # The same build folder as the game's: the same flags, the shared code built once.
    deb=$(KOBRLIN_DEB_PART=scores "$source/tools/deb.sh" "$builds/deb" "$stage")
    artefacts+=("$(basename "$deb")")
fi

if [[ $parts == *" windows "* ]]; then
    echo "== Windows" >&2
    "$source/tools/cross/windows.sh" "$builds/windows" "$builds/windows-dist" >&2
    # Its zip is made as this script makes the browser's; the folder inside stays "kobrlin", as its
    # README.txt tells the player.
    cp "$builds/windows-dist/kobrlin-windows.zip" "$stage/kobrlin-$version-windows-x64.zip"
    artefacts+=("kobrlin-$version-windows-x64.zip")
fi

if [[ $parts == *" web "* ]]; then
    echo "== Browser" >&2
    "$source/tools/cross/web.sh" "$builds/web" "$builds/web-dist" >&2
    mkdir -p "$stage/web"
    cp -a "$builds/web-dist" "$stage/web/kobrlin-$version-web"
    zipFolder "$stage/web" "kobrlin-$version-web" "$stage/kobrlin-$version-web.zip"
    artefacts+=("kobrlin-$version-web.zip")
fi
[ ${#artefacts[@]} -gt 0 ] || { echo "release.sh: KOBRLIN_RELEASE_PARTS names nothing to make" >&2; exit 1; }
(cd "$stage" && sha256sum "${artefacts[@]}" >SHA256SUMS)
for f in "${artefacts[@]}" SHA256SUMS; do
    mv -f "$stage/$f" "$dist/$f"
done
rm -rf "$stage" "$source"
echo "release.sh: kobrlin $version (the files of commit $(git rev-parse --short HEAD), SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH)" \
    "in $(($(date +%s) - started)) s:"
(cd "$dist" && stat -c '  %n  %s bytes' "${artefacts[@]}" && cat SHA256SUMS)
