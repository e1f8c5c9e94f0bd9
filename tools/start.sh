#!/usr/bin/env bash
# Builds Kelvane and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build
# A new build folder leaves the tests and benchmarks out; one that
# tools/test.sh set up keeps them, so that ctest still finds its tests there.
options=()
[ -f build/CMakeCache.txt ] || options=(-DKELVANE_WITH_BENCH=OFF -DKELVANE_WITH_TESTS=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}"
cmake --build build -j "$(nproc)" --target kelvane kelvane-batch
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Kelvane is built (build/app/kelvane), but no desktop display was found to show its window." >&2
  echo "Start it from a desktop session, or run it under Xvfb: xvfb-run -a build/app/kelvane" >&2
  exit 1
fi
exec build/app/kelvane
