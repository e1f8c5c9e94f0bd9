#!/usr/bin/env bash
# Builds the Debian package and tries it on a fresh Debian 12 (bookworm) root:
# installs it with apt (which must find every dependency), runs kelvane-batch
# on a few pictures and looks for its manual page. Needs root (or sudo) for
# debootstrap and chroot, and network access to a Debian mirror.
#
# Usage: tools/try-package.sh
#   KELVANE_DEBIAN_MIRROR  the mirror debootstrap uses (http://deb.debian.org/debian)
#   KELVANE_FRESH_ROOT=1   bootstrap the base root again instead of reusing it
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=$src/build-package
mirror=${KELVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=bookworm
base=$build/$suite-base   # debootstrap's result, kept between runs
root=$build/$suite-root   # a copy of it, fresh for every run

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# 1. What trying the package needs, from Debian's packages, and the package.
bash tools/deps.sh try
deb=$(KELVANE_PACKAGE_BUILD=$build bash tools/package.sh)
depends=$(dpkg-deb -f "$deb" Depends)

# 2. The root. Nothing may stay mounted inside it when it is removed or the
# script ends, whatever way it ends.
unmount_root() {
  local m
  for m in dev/pts proc; do
    if mountpoint -q "$root/$m" 2>/dev/null; then
      "${sudo[@]}" umount "$root/$m" || "${sudo[@]}" umount -l "$root/$m"
    fi
  done
}
trap unmount_root EXIT

if [ "${KELVANE_FRESH_ROOT:-0}" = 1 ] || [ ! -e "$base/.kelvane-complete" ]; then
  "${sudo[@]}" rm -rf "$base"
  "${sudo[@]}" debootstrap --variant=minbase "$suite" "$base" "$mirror"
  "${sudo[@]}" touch "$base/.kelvane-complete"
fi
unmount_root
if grep -qF " $root/" /proc/mounts; then
  echo "something is still mounted under $root; not removing it" >&2
  exit 1
fi
"${sudo[@]}" rm -rf "$root"
"${sudo[@]}" cp -a "$base" "$root"
"${sudo[@]}" mount -t proc proc "$root/proc"
# dpkg and apt log through a terminal of their own.
"${sudo[@]}" mount --bind /dev/pts "$root/dev/pts"

# The package and a few pictures of the test corpus (two JPEG, one BMP).
pictures=(tests/data/jpeg/c420_ladybird_99x75.jpg tests/data/jpeg/c444_garden_96x60.jpg
          tests/data/bmp/photo/garden_96x60_24bit_netpbm.bmp)
"${sudo[@]}" mkdir -p "$root/tmp/try/pictures"
"${sudo[@]}" cp "$deb" "$root/tmp/try/"
"${sudo[@]}" cp "${pictures[@]}" "$root/tmp/try/pictures/"

in_root() {
  "${sudo[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"
}

# 3. Install it; apt has to fetch every dependency from the mirror.
in_root apt-get update
in_root bash -c 'cd /tmp/try && apt-get install -y ./kelvane_*.deb'
installed=$(in_root dpkg-query -W -f='${Package} ${Version}' kelvane)
version=$(in_root kelvane-batch --version)

# 4. A small batch: every picture must come out in pictures/jpg.
in_root kelvane-batch --width 64 --height 48 /tmp/try/pictures
shopt -s nullglob
written=("$root"/tmp/try/pictures/jpg/*)
shopt -u nullglob
if [ ${#written[@]} -ne ${#pictures[@]} ]; then
  echo "kelvane-batch wrote ${#written[@]} files for ${#pictures[@]} pictures" >&2
  exit 1
fi

# 5. The manual page, found the way man finds it.
in_root apt-get install -y --no-install-recommends man-db
manual=$(in_root man -w kelvane-batch)

echo
echo "== The package on a fresh Debian 12 root =="
echo "Package:   $(basename "$deb")"
echo "Depends:   $depends"
echo "Installed: $installed"
echo "Version:   $version"
echo "Batch:     ${#pictures[@]} pictures -> ${#written[@]} files in pictures/jpg:"
for f in "${written[@]}"; do
  size=$(file -b "$f" | grep -oE '[0-9]+x[0-9]+' | tail -n1 || true)
  echo "           $(basename "$f") (${size:-size unknown})"
done
echo "Manual:    $manual"
