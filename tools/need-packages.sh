#!/usr/bin/env bash
# need-packages.sh PACKAGE...: installs the Debian packages that are missing.
# As root through apt-get, otherwise through sudo; without either, prints the command and fails.
set -u
missing=()
for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo)
else
    echo "Missing Debian packages. Please run:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${run[@]}" "${cmd[@]}" >/tmp/kobrlin-apt.log 2>&1; then
    # A fresh machine may have no package lists yet.
    "${run[@]}" apt-get update >>/tmp/kobrlin-apt.log 2>&1
    "${run[@]}" "${cmd[@]}" >>/tmp/kobrlin-apt.log 2>&1 || { tail -20 /tmp/kobrlin-apt.log >&2; exit 1; }
fi
