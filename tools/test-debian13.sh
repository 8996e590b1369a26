#!/usr/bin/env bash
# The README's test command on Debian 13, in a root made with mmdebstrap and
# kept between runs; then the .deb built on this machine installed and started
# there. Needs root on a Debian machine.
# Usage: tools/test-debian13.sh [--suite] [ROOT]   (default: /var/cache/zuvka/debian13)
#   --suite: the test command only, not the package built here
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
suite_only=false
if [ "${1:-}" = --suite ]; then
    suite_only=true
    shift
fi
root=${1:-/var/cache/zuvka/debian13}
mirror=${ZUVKA_DEBIAN_MIRROR:-http://deb.debian.org/debian}

[ "$(id -u)" -eq 0 ] || { echo "test-debian13.sh: needs root (mmdebstrap, chroot)" >&2; exit 1; }
# One run at a time in a root: they share its tree and its build folder.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
zuvka_install mmdebstrap

if [ ! -e "$root/etc/os-release" ]; then
    echo "Making a Debian 13 root in $root"
    rm -rf "$root.new"
    mkdir -p "$(dirname "$root")"
    mmdebstrap --variant=apt --include=ca-certificates trixie "$root.new" "$mirror"
    mv "$root.new" "$root"
fi

# A run that was killed keeps its mounts; under the lock none is in use.
findmnt -rn -o TARGET | { grep "^$root/" || true; } | sort -r | xargs -r -d '\n' umount -l

mounted=()
unmount() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" || true
    done
}
trap unmount EXIT
mountin() { # mountin WHERE mount-arguments...
    local where=$root$1
    shift
    mkdir -p "$where"
    mount "$@" "$where"
    mounted+=("$where")
}
mountin /proc -t proc proc
mountin /sys -t sysfs sys
mountin /dev --bind /dev
mountin /dev/pts --bind /dev/pts
mountin /dev/shm -t tmpfs tmpfs
mountin /tmp -t tmpfs tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The tree as it is here, tracked and new files alike; the root keeps its
# build folder, so a second run builds only what changed.
src=$root/root/zuvka
mkdir -p "$src"
find "$src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$src"
# A compiler cache asked for here is used there too, one the root keeps; the
# build folder goes, as one configured without it would not use it.
cache_env=()
if [ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" = ccache ]; then
    cache_env=(CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
        CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
        CCACHE_BASEDIR=/root/zuvka)
    rm -rf "$src/build"
fi
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${cache_env[@]}" "$@"
}
[ ${#cache_env[@]} -eq 0 ] || in_root bash -c 'cd /root/zuvka && . tools/deps.sh && zuvka_install ccache'

echo "== Debian 13: tools/test.sh"
in_root bash -c 'cd /root/zuvka && tools/test.sh'
$suite_only && exit 0

# The package built on this machine (Debian 12) installs and starts there.
echo "== Debian 13: the package built on $(. /etc/os-release; echo "$PRETTY_NAME")"
cmake --preset dev >/dev/null
cmake --build --preset dev --target package >/dev/null
deb=$(ls -t build/dev/zuvka_*.deb | head -n 1)
cp "$deb" "$root/tmp/"
in_root python3 /root/zuvka/tests/packaging/deb_e2e.py --deb "/tmp/$(basename "$deb")" \
    --appdir /usr/lib/zuvka
echo "test-debian13.sh: all passed in $root"
