#!/usr/bin/env bash
# Runs the README's test command on a fresh clone in a clean Debian 12 root, as on a new machine:
# nothing installed but Debian's minimal base, so a package the command forgets to install shows.
# usage: tools/test_in_clean_debian.sh [FOLDER]   (as root; needs debootstrap, git and unshare)
# The root is made in FOLDER (default: a new folder under build/), which must be empty or absent,
# with the machine's own Debian package sources, and removed at the end unless KEEP_ROOT=1.
# The run takes as long as a new machine's: every package is downloaded and installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" = 0 ] || { echo "test_in_clean_debian.sh: run as root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap git unshare chroot; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install $tool)" >&2; exit 1; }
done

root=${1:-$here/build/clean-debian-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$root"
root=$(cd "$root" && pwd)
[ -z "$(ls -A "$root")" ] || { echo "test_in_clean_debian.sh: $root is not empty" >&2; exit 1; }
cleanup() {
    # The mounts live in the run's own mount namespace and end with it.
    [ "${KEEP_ROOT:-0}" = 1 ] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT

# The archive this machine installs from (its first deb822 or one-line source), so the root gets
# the same packages the machine's own apt-get would.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources \
    2>/dev/null | grep -v -- '-security' | head -1 || true)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
    /etc/apt/sources.list 2>/dev/null | head -1 || true)
[ -n "$mirror" ] || { echo "test_in_clean_debian.sh: no Debian archive in /etc/apt" >&2; exit 1; }

started=$SECONDS
echo "Making a Debian 12 root in $root from $mirror ..."
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
# The machine's Debian sources (the updates and security suites among them), and only Debian's.
rm -f "$root/etc/apt/sources.list"
mkdir -p "$root/etc/apt/sources.list.d"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
[ ! -s /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's own trust for the package registries (where a proxy of the network signs their
# certificates, its authority), which every machine of the same place has: Node.js, and npm
# with it, read it from NODE_EXTRA_CA_CERTS.
extra_trust=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -s "$NODE_EXTRA_CA_CERTS" ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp "$NODE_EXTRA_CA_CERTS" "$root/usr/local/share/ca-certificates/machine-extra.crt"
    extra_trust=(NODE_EXTRA_CA_CERTS=/usr/local/share/ca-certificates/machine-extra.crt)
fi
echo "Debian root ready after $((SECONDS - started)) s; cloning the project's committed state ..."
git clone -q "$here" "$root/zellbild"

# The root's own /proc, /sys and /dev in a mount namespace of its own, and a process namespace,
# so that nothing the run starts outlives it.
unshare --mount --pid --fork --kill-child -- bash -c '
    set -e
    root=$1
    shift
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" \
        bash -c "cd /zellbild && ./zellbild.sh test"
' clean-debian "$root" "${extra_trust[@]}"
echo "The test command passed in a clean Debian 12 root in $((SECONDS - started)) s."
