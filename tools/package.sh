#!/usr/bin/env bash
# Builds the Debian package kelvane_VERSION_ARCH.deb into build-package/deb/
# (installing what building it needs from Debian's packages when missing) and
# prints its path. Install it with: sudo apt install ./build-package/deb/kelvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KELVANE_PACKAGE_BUILD:-$PWD/build-package}

bash tools/deps.sh package >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKELVANE_WITH_WINDOW=ON -DKELVANE_WITH_TESTS=OFF -DKELVANE_WITH_BENCH=OFF >&2
cmake --build "$build" -j "$(nproc)" >&2
rm -rf "$build/deb"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/deb" >&2
shopt -s nullglob
debs=("$build"/deb/kelvane_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package in $build/deb, found ${#debs[@]}" >&2; exit 1; }
echo "${debs[0]}"
