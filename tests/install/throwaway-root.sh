# Sourced by the package tests. throwawayRoot ROOT DEB: a root for `dpkg --root=ROOT` whose
# package database lists, as this system has them, the packages DEB depends on (dpkg checks
# those, not theirs); one the system lacks stays unlisted and dpkg -i fails. No trigger
# interests: the system's man-db and icon caches are not the throwaway root's.
throwawayRoot() {
    local root=$1 deb=$2 admin=$1/var/lib/dpkg name
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    : >"$admin/status"
    : >"$admin/available"
    for name in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'); do
        if dpkg-query -s "$name" >>"$admin/status" 2>/dev/null; then
            echo >>"$admin/status"
            : >"$admin/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
        fi
    done
}
