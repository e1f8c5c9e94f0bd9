#!/usr/bin/env bash
# Builds Kelvane and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_WITH_BENCH=OFF
cmake --build build -j "$(nproc)" --target kelvane kelvane-batch 2>/dev/null || cmake --build build -j "$(nproc)"
if [ -x build/app/kelvane ]; then
  exec build/app/kelvane
fi
echo "Kelvane is built, but its window is not built yet."
