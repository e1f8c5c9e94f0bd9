#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of a task's needs is missing.
# Usage: tools/deps.sh [build|package|try|test]
#   build    building the programs (the default)
#   package  building the Debian package (tools/package.sh)
#   try      that, and trying the package on a fresh root (tools/try-package.sh)
#   test     building and running every test (tools/test.sh)
# The names carry no release number (libjpeg-dev, libclang-rt-dev, clang), so
# each Debian release gives its own current versions; each is a real package,
# so dpkg-query tells whether it is installed.
# Installing runs apt-get as root, through sudo for any other user. Where sudo
# is missing or refuses, it prints the command to run as root and exits with 1.
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libjpeg-dev libexif-dev libspng-dev libwebp-dev libgif-dev libtiff-dev
          libheif-dev qt6-base-dev)
case ${1:-build} in
  build) ;;
  package) packages+=(dpkg-dev file) ;;
  try) packages+=(dpkg-dev file debootstrap debian-archive-keyring) ;;
  test) packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs webp
                   libimage-exiftool-perl clang libclang-rt-dev xvfb xauth openbox x11-utils xdotool wmctrl
                   dpkg-dev file desktop-file-utils appstream mandoc groff-base) ;;
  *) echo "usage: tools/deps.sh [build|package|try|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == *"install ok installed"* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# ask_root REASON: says why this user cannot install, and what root can run.
ask_root() {
  {
    echo "These Debian packages are needed and not installed: ${missing[*]}"
    echo "Installing them needs root, and $1. Run this command as root"
    echo "('su -' opens a root shell after asking for root's password):"
    echo
    echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo
    echo "then run the command that stopped here again."
  } >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || ask_root "sudo is not installed"
  sudo true || ask_root "sudo did not let $(id -un) run commands as root"
  as_root=(sudo)
fi
echo "Installing from Debian's packages: ${missing[*]}"
"${as_root[@]}" apt-get update
# sudo clears the environment, so apt-get's setting goes through env.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
