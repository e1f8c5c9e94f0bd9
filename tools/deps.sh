#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test needs is missing.
# Usage: tools/deps.sh [build|package|test]
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libjpeg62-turbo-dev libexif-dev qt6-base-dev)
case ${1:-build} in
  package) packages+=(dpkg-dev file) ;;
  test) packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs
                   clang libclang-rt-14-dev xvfb xauth openbox x11-utils xdotool wmctrl
                   dpkg-dev file desktop-file-utils appstream mandoc groff-base) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing from Debian's packages: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
